/*
 * Renders two cameras once for each row of a table and tells which were drawn from the frame index
 * each keeps afterwards. A row varies the later camera's rectangle, clear mode and target, and
 * states whether the first camera's picture can still matter. The renderer is constructed from a
 * null pointer, so the result is read from the cameras and not from pixels.
 */
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CoveredCameras, OnlyACameraWhosePictureALaterOneOverwritesWholeIsLeftUndrawn) {
    builtin::registerShaders();
    const TexturePtr shared = Texture::create({.name = "Shared", .width = 16, .height = 16});
    struct Case {
        const char* name;
        // In fractions of the target, so {0, 0, 1, 1} covers it whole.
        vec4 laterRect;
        CameraClearFlags laterClear;
        // Null stands for the screen. The first camera is skipped when both targets are the same,
        // be it null or one texture.
        TexturePtr firstTarget, laterTarget;
        bool firstDrawn;
    } cases[] = {
        {"a later full-screen camera", {0, 0, 1, 1}, CameraClearFlags::Skybox, nullptr, nullptr, false},
        {"a later one clearing to a colour",
         {0, 0, 1, 1},
         CameraClearFlags::SolidColour,
         nullptr,
         nullptr,
         false},
        {"a later one in a corner",
         {0.8f, 0.5f, 0.2f, 0.3f},
         CameraClearFlags::Skybox,
         nullptr,
         nullptr,
         true},
        {"a later overlay", {0, 0, 1, 1}, CameraClearFlags::DepthOnly, nullptr, nullptr, true},
        {"a later one on the screen, the first on a texture",
         {0, 0, 1, 1},
         CameraClearFlags::Skybox,
         shared,
         nullptr,
         true},
        {"both on one texture", {0, 0, 1, 1}, CameraClearFlags::Skybox, shared, shared, false},
    };
    for (const Case& c : cases) {
        World world;
        Camera* first = nullptr;
        Camera* later = nullptr;
        world.build([&] {
            Scene& scene = world.activeScene();
            first = &scene.createObject("First").addComponent<Camera>();
            first->targetTexture = c.firstTarget;
            later = &scene.createObject("Later").addComponent<Camera>();
            // The first camera keeps its default depth, so this is what puts the other one after
            // it.
            later->depth = 1.0f;
            later->viewportRect = c.laterRect;
            later->clearFlags = c.laterClear;
            later->targetTexture = c.laterTarget;
        });
        world.frame(0.02f);
        Renderer renderer{nullptr};
        renderer.renderSize = renderer.windowSize = {16, 16};
        renderer.renderCameras(world);
        // A camera drawn keeps this frame's matrices for the next; one left out has none yet.
        EXPECT_EQ(first->previousFrameIndex >= 0, c.firstDrawn) << c.name;
        // The later camera must be drawn in each row; otherwise a renderer that drew nothing would
        // pass the rows expecting a skip.
        EXPECT_GE(later->previousFrameIndex, 0) << c.name;
    }
}

}  // namespace
}  // namespace engine
