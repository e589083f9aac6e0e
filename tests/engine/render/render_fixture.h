/*
 * Builds a complete small rendering setup in one constructor: it registers the built-in shaders,
 * creates the renderer on the device passed in, and puts a camera and a light into the world's
 * active scene. Tests then adjust those members, place meshes with add(), draw with render() and
 * read the result back from target. NeedsDepth stands apart: it is its own pass source, and a test
 * adds it to a renderer to bring the depth texture into the frame.
 */
#pragma once

#include "engine/gpu/gl_test_context.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_environment.h"
#include "engine/render/render_pass.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine::test {

/// A world with a camera rendering into a small texture, a sun, and helpers to add objects.
struct RenderFixture {
    static constexpr int kSize = 64;
    World world;
    // Members initialise in declaration order, so world must stay above scene and scene above env.
    Scene& scene = world.activeScene();
    RenderEnvironment& env = scene.extension<RenderEnvironment>();
    TexturePtr target = Texture::create({.name = "target", .width = kSize, .height = kSize});
    Camera* camera = nullptr;
    Light* sun = nullptr;
    std::unique_ptr<Renderer> renderer;

    explicit RenderFixture(Device* device) {
        // Must come before any lit() call, which looks its shader up with Shader::find.
        builtin::registerShaders();
        renderer = std::make_unique<Renderer>(device);
        renderer->renderSize = renderer->windowSize = {kSize, kSize};
        Object& cam = scene.createObject("Camera");
        camera = &cam.addComponent<Camera>();
        camera->targetTexture = target;
        camera->clearFlags = CameraClearFlags::SolidColour;
        camera->backgroundColour = Colour::black();
        camera->fieldOfView = 60.0f;
        Object& light = scene.createObject("Sun");
        sun = &light.addComponent<Light>();
        sun->intensity = 2.0f;
        env.sun = sun;
        env.ambientProbe.clear();
    }

    MeshRenderer& add(const std::string& name, MeshPtr mesh, const vec3& position,
                      MaterialPtr material = nullptr) {
        Object& o = scene.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<MeshFilter>().mesh = std::move(mesh);
        auto& r = o.addComponent<MeshRenderer>();
        // A null material gives the object a fresh grey one of its own, so changing it later
        // leaves other objects alone.
        r.setMaterial(material ? material : lit(Colour(0.8f, 0.8f, 0.8f)));
        return r;
    }
    static MaterialPtr lit(const Colour& linearColour) {
        auto m = Material::create(Shader::find(builtin::kLit));
        m->setColour(ShaderIds::get().baseColour, linearColour);
        m->setFloat(ShaderIds::get().smoothness, 0.2f);
        return m;
    }
    void render() { renderer->renderCameras(world); }
};

/// Luminance 0..255 at a pixel of an RGBA8 readback.
inline float luminance(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    glm::ivec4 p = pixelAt(px, width, x, y);
    // The weights add up to 1: white gives 255, pure green about 182.
    return 0.2126f * float(p.r) + 0.7152f * float(p.g) + 0.0722f * float(p.b);
}

/// A pass that only asks for the camera's depth texture.
class NeedsDepth : public RenderPass, public CameraPassSource {
  public:
    NeedsDepth() { requirements.depth = true; }
    void execute(RenderContext&) override {}
    void collectPasses(const Camera&, CameraFrame&, std::vector<RenderPass*>& out) override {
        // The list takes a raw pointer to this object, so it must outlive the frames that use it.
        out.push_back(this);
    }
};

}  // namespace engine::test
