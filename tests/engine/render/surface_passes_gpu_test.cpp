/*
 * Renders small scenes on a GL device and reads texels back to check what the G-buffer pass and
 * the motion vector texture hold. Each test adds a helper to the fixture's renderer that is both
 * pass source and pass: collectPasses hands out the object itself, and execute then either draws
 * into its own targets or keeps the frame's texture. The tests read those textures once render()
 * has returned and find texels by projecting a world point through the fixture's camera.
 */
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::GlTestContext;
using test::RenderFixture;

// Draws the camera's opaque renderers with their G-buffer pass into four targets of its own.
class GBufferPass : public RenderPass, public CameraPassSource {
  public:
    std::array<TexturePtr, 4> targets;
    TexturePtr depth;
    GBufferPass() {
        renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
        // Target 3 is half float and the other three are 8-bit, so values read back from those
        // come in steps of 1/255, finer than the 0.01 tolerances in the test.
        for (int i = 0; i < 4; ++i)
            targets[std::size_t(i)] =
                Texture::create({.name = "gbuffer",
                                 .format = i == 3 ? TextureFormat::RGBA16F : TextureFormat::RGBA8,
                                 .width = RenderFixture::kSize,
                                 .height = RenderFixture::kSize});
        depth = Texture::create({.name = "gbuffer depth",
                                 .format = TextureFormat::Depth24,
                                 .width = RenderFixture::kSize,
                                 .height = RenderFixture::kSize,
                                 .filter = FilterMode::Point});
    }
    void execute(RenderContext& ctx) override {
        RenderTargetSetup t;
        for (int i = 0; i < 4; ++i)
            t.colour[std::size_t(i)].texture = targets[std::size_t(i)];
        t.colourCount = 4;
        t.depth.texture = depth;
        // Both loads clear, so a texel that no renderer covers holds the clear value and not old
        // content; the corner check at the end of the G-buffer test relies on it.
        t.colourLoad = t.depthLoad = LoadAction::Clear;
        ctx.commands().setRenderTarget(t);
        RendererListDesc desc;
        desc.passName = builtin::kPassGBuffer;
        ctx.drawRenderers(desc);
    }
    void collectPasses(const Camera&, CameraFrame&, std::vector<RenderPass*>& out) override {
        // The list takes a raw pointer, so the pass must stay alive while the frame uses the list.
        out.push_back(this);
    }
};

// Keeps the camera's motion vector texture of the last frame.
class MotionPass : public RenderPass, public CameraPassSource {
  public:
    TexturePtr motion;
    MotionPass() {
        renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
        requirements.motionVectors = true;
    }
    // Draws nothing and just stores the frame's texture handle, so motion stays null until a frame
    // has run this pass.
    void execute(RenderContext& ctx) override { motion = ctx.frame().motionVectors; }
    void collectPasses(const Camera&, CameraFrame&, std::vector<RenderPass*>& out) override {
        out.push_back(this);
    }
};

class SurfacePasses : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test reaches the dereference
    // in device() with a null pointer.
    void SetUp() override { ASSERT_NE(GlTestContext::get().device, nullptr); }
    Device& device() { return *GlTestContext::get().device; }
    // Projects with aspect 1 and indexes a row-major 64 x 64 read-back: viewport (0.5, 0.5) gives
    // 32 * 64 + 32 = 2080. The point must land within [0, 1) on both axes, as x = 1 would slip
    // into the next row. Occlusion is not tested, so pass a point on the nearest surface.
    static vec4 at(const std::vector<vec4>& px, const RenderFixture& f, const vec3& world) {
        vec3 p = f.camera->worldToViewportPoint(world, 1.0f);
        return px[std::size_t(int(p.y * 64) * 64 + int(p.x * 64))];
    }
};

TEST_F(SurfacePasses, GBufferHoldsTheLitMaterialsNormalsAndSmoothness) {
    RenderFixture f(&device());
    GBufferPass gbuffer;
    f.renderer->addPassSource(gbuffer);
    auto m = RenderFixture::lit(Colour(0.8f, 0.2f, 0.1f));
    m->setFloat(ShaderIds::get().smoothness, 0.7f);
    m->setFloat(ShaderIds::get().metallic, 0.0f);
    f.add("Ball", Mesh::sphere(1.0f, 48, 24), vec3(0, 0, 4), m);
    f.render();
    auto albedo = device().readPixelsFloat(*gbuffer.targets[0]);
    auto specular = device().readPixelsFloat(*gbuffer.targets[1]);
    auto normals = device().readPixelsFloat(*gbuffer.targets[2]);
    // Facing the camera the normal is -z; 45 degrees to the right it is (0.71, 0, -0.71).
    vec4 front = at(normals, f, vec3(0, 0, 3));
    EXPECT_NEAR(front.x, 0.5f, 0.03f);
    EXPECT_NEAR(front.y, 0.5f, 0.03f);
    EXPECT_NEAR(front.z, 0.0f, 0.03f);
    EXPECT_NEAR(front.a, 0.7f, 0.01f);
    // Normals are stored as n * 0.5 + 0.5, so x should be about 0.854 and z about 0.146. The
    // tolerance is wider than at the front because the normal turns noticeably across one texel
    // here.
    vec4 side = at(normals, f, vec3(0.7071f, 0, 4 - 0.7071f));
    EXPECT_NEAR(side.x, 0.5f + 0.5f * 0.7071f, 0.05f);
    EXPECT_NEAR(side.z, 0.5f - 0.5f * 0.7071f, 0.05f);
    vec4 s = at(specular, f, vec3(0, 0, 3));
    EXPECT_NEAR(s.a, 0.7f, 0.01f);
    EXPECT_NEAR(s.r, 0.04f, 0.01f);  // a dielectric's reflectance
    vec4 a = at(albedo, f, vec3(0, 0, 3));
    EXPECT_NEAR(a.r, 0.8f, 0.01f);
    EXPECT_NEAR(a.g, 0.2f, 0.01f);
    EXPECT_EQ(normals[0], vec4(0));  // nothing drawn at the corner
}

TEST_F(SurfacePasses, MotionVectorsAreZeroForAStillSceneAndFollowAMovingObject) {
    RenderFixture f(&device());
    MotionPass pass;
    f.renderer->addPassSource(pass);
    f.add("Wall", Mesh::cube(20.0f), vec3(0, 0, 20));
    MeshRenderer& box = f.add("Box", Mesh::cube(1.0f), vec3(0, 0, 4));
    f.render();
    f.render();  // a second frame with nothing moved
    ASSERT_NE(pass.motion, nullptr);
    auto still = device().readPixelsFloat(*pass.motion);
    EXPECT_NEAR(glm::length(vec2(at(still, f, vec3(0, 0, 3.5f)))), 0.0f, 1e-4f);
    // The wall's near face is at z = 20 - 10 = 10, and this point projects well to the upper right
    // of the box, so the texel belongs to the wall.
    EXPECT_NEAR(glm::length(vec2(at(still, f, vec3(5, 3, 10)))), 0.0f, 1e-4f);

    box.transform().setPosition(vec3(0.3f, 0, 4));  // to the right since the last frame
    f.render();
    auto moving = device().readPixelsFloat(*pass.motion);
    vec4 onBox = at(moving, f, vec3(0.3f, 0, 3.5f));
    // 0.3 m at 3.5 m with a 60 degree lens is about 0.074 of the view's width in uv.
    EXPECT_GT(onBox.x, 0.05f);
    EXPECT_LT(onBox.x, 0.1f);
    EXPECT_NEAR(onBox.y, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(vec2(at(moving, f, vec3(5, 3, 10)))), 0.0f, 1e-4f);  // the wall is still
}

}  // namespace
}  // namespace engine
