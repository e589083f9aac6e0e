/*
 * Sets up a box above a floor and finds the pixels where its mirror image should appear, so tests
 * can check reflections by position. The constructor builds camera, sun, objects, volume and
 * feature in that order, and render then draws the cameras straight through the renderer without
 * advancing the world by a frame. The image points rely on the floor lying at y = 0, where
 * mirroring a point just negates its height.
 */
#pragma once

#include "engine/gpu/gl_test_context.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "rendering/reflections/reflection_shader.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"

namespace Korvath::test {

using namespace engine;

/// A red box floating over a floor, seen from above and in front, with the reflection feature on
/// the camera's renderer and one global volume that enables it.
struct ReflectionScene {
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr float kBoxHeight = 0.8f;  // metres of the box's centre above the floor

    World world;
    Scene& scene = world.activeScene();
    RenderEnvironment& env = scene.extension<RenderEnvironment>();
    TexturePtr target = Texture::create({.name = "target", .width = kWidth, .height = kHeight});
    Camera* camera = nullptr;
    std::unique_ptr<Renderer> renderer;
    FeatureRenderer features;
    ScreenSpaceReflectionOrvel* ssr = nullptr;
    ScreenSpaceReflection* settings = nullptr;
    MaterialPtr floorMaterial;

    /// A mirror (metal, smoothness 1) or a rough painted floor.
    ReflectionScene(Device* device, bool mirror) {
        builtin::registerShaders();
        renderer = std::make_unique<Renderer>(device);
        renderer->renderSize = renderer->windowSize = {kWidth, kHeight};
        // features is still empty here; the reflection feature joins it at the end of the
        // constructor.
        renderer->addPassSource(features);
        Object& cam = scene.createObject("Camera");
        cam.transform().setPosition(vec3(0, 1.0f, -1.5f));
        cam.transform().lookAt(vec3(0, 0.3f, 3.0f));
        camera = &cam.addComponent<Camera>();
        camera->targetTexture = target;
        camera->clearFlags = CameraClearFlags::SolidColour;
        // Black background and no ambient light, so neither adds colour to what the floor shows.
        camera->backgroundColour = Colour::black();
        Object& light = scene.createObject("Sun");
        // The light points down and away from the camera, so it strikes the side of the box that
        // the camera sees.
        light.transform().setRotation(lookRotation(glm::normalize(vec3(0.3f, -0.6f, 1.0f))));
        Light& sun = light.addComponent<Light>();
        sun.intensity = 2.0f;
        env.sun = &sun;
        env.ambientProbe.clear();

        floorMaterial = lit(mirror ? Colour(0.9f, 0.9f, 0.9f) : Colour(0.5f, 0.5f, 0.5f),
                            mirror ? 1.0f : 0.0f, mirror ? 1.0f : 0.2f);
        add("Floor", Mesh::plane(20.0f), vec3(0), floorMaterial);
        add("Box", Mesh::cube(1.0f), vec3(0, kBoxHeight, 3.0f), lit(Colour(0.9f, 0.05f, 0.05f), 0.0f, 0.3f));

        VolumeManager::global().registerType<ScreenSpaceReflection>();
        Volume& volume = scene.createObject("Volume").addComponent<Volume>();
        volume.profile = std::make_shared<VolumeProfile>();
        settings = &volume.profile->add<ScreenSpaceReflection>();
        settings->state.overrideWith(ScreenSpaceReflection::State::Enabled);
        ssr = &features.addFeature<ScreenSpaceReflectionOrvel>();
        // The material has to be set before create, which makes no passes for one with another
        // shader.
        ssr->material = createReflectionMaterial();
        ssr->create();
    }

    // Each call makes a new material, so a change to floorMaterial leaves the box alone.
    static MaterialPtr lit(const Colour& colour, float metallic, float smoothness) {
        auto m = Material::create(Shader::find(builtin::kLit));
        m->setColour(ShaderIds::get().baseColour, colour);
        m->setFloat(ShaderIds::get().metallic, metallic);
        m->setFloat(ShaderIds::get().smoothness, smoothness);
        return m;
    }
    void add(const std::string& name, MeshPtr mesh, const vec3& position, MaterialPtr material) {
        Object& o = scene.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<MeshFilter>().mesh = std::move(mesh);
        o.addComponent<MeshRenderer>().setMaterial(std::move(material));
    }

    /// The pixel where a world point appears.
    glm::ivec2 pixelOf(const vec3& point) const {
        // Viewport coordinates run from 0 to 1 across the picture, so 0.5 becomes column 80; int
        // drops the fraction, and a point outside the view can give a pixel outside the picture,
        // since nothing is clamped.
        vec3 p = camera->worldToViewportPoint(point, float(kWidth) / float(kHeight));
        return {int(p.x * kWidth), int(p.y * kHeight)};
    }
    /// Where the mirror image of the box's centre, and of a point beside it, fall on the floor.
    glm::ivec2 mirroredBox() const { return pixelOf(vec3(0, -kBoxHeight, 3.0f)); }
    // With the camera at height 1, the line to the image at height -0.8 meets the floor after 1 /
    // 1.8 of its length, at z = 1; at x = 1.6 the point is well clear of the box, which ends at
    // 0.5.
    glm::ivec2 besideMirroredBox() const { return pixelOf(vec3(1.6f, -kBoxHeight, 3.0f)); }

    void render(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            renderer->renderCameras(world);
    }
};

}  // namespace Korvath::test
