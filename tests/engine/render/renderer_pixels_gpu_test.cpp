#include "render_fixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::GlTestContext;
using test::luminance;
using test::NeedsDepth;
using test::pixelAt;
using test::RenderFixture;

class RendererPixels : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(GlTestContext::get().device, nullptr); }
    Device& device() { return *GlTestContext::get().device; }
    std::vector<std::uint8_t> read(const RenderFixture& f) { return device().readPixelsRGBA8(*f.target); }
};

TEST_F(RendererPixels, LitSphereIsBrighterOnTheSunSide) {
    RenderFixture f(&device());
    f.add("Ball", Mesh::sphere(1.0f), vec3(0, 0, 4));
    // Sun from the right (+x), travelling toward -x.
    f.sun->transform().setRotation(lookRotation(vec3(-1, 0, 0)));
    f.render();
    auto px = read(f);
    float right = luminance(px, 64, 44, 32);
    float left = luminance(px, 64, 20, 32);
    EXPECT_GT(right, 60.0f);
    EXPECT_GT(right, left + 40.0f);
    EXPECT_EQ(pixelAt(px, 64, 1, 1), glm::ivec4(0, 0, 0, 255));  // background stays the clear colour
}

TEST_F(RendererPixels, ShadowedGroundIsDarkerUnderABox) {
    RenderFixture f(&device());
    f.camera->transform().setPosition(vec3(0, 6, -6));
    f.camera->transform().lookAt(vec3(0, 0, 0));
    f.add("Ground", Mesh::plane(20.0f), vec3(0));
    f.add("Box", Mesh::cube(2.0f), vec3(0, 1.5f, 0));
    f.sun->transform().setRotation(lookRotation(vec3(0.001f, -1, 0.001f)));
    f.sun->shadows = LightShadows::Soft;
    f.renderer->shadows.resolution = 512;
    f.renderer->shadows.distance = 30.0f;
    f.render();
    auto lit = read(f);

    // The same view without shadows: ground around the box's foot must be brighter then.
    f.sun->shadows = LightShadows::None;
    f.render();
    auto unshadowed = read(f);

    // Ground just in front of the box, under it from the sun's view (box spans x, z in -1..1).
    vec3 p = f.camera->worldToViewportPoint(vec3(0, 0, -0.8f), 1.0f);
    int x = int(p.x * 64), y = int(p.y * 64);
    EXPECT_LT(luminance(lit, 64, x, y) + 30.0f, luminance(unshadowed, 64, x, y));
    // Ground far from the box is lit either way.
    vec3 q = f.camera->worldToViewportPoint(vec3(4, 0, -3), 1.0f);
    EXPECT_NEAR(luminance(lit, 64, int(q.x * 64), int(q.y * 64)),
                luminance(unshadowed, 64, int(q.x * 64), int(q.y * 64)), 6.0f);
}

// With a pre-pass the opaques are drawn over its depth: every surface must still show where it
// did, to the pixel, for single and instanced draws at odd angles and scales.
TEST_F(RendererPixels, OpaquesOverThePrePassDepthShowTheSamePicture) {
    RenderFixture f(&device());
    f.camera->transform().setPosition(vec3(0.3f, 1.7f, -0.4f));
    f.camera->transform().lookAt(vec3(0, 0, 6));
    f.add("Ground", Mesh::plane(40.0f), vec3(0, -1, 0));
    f.add("Near ball", Mesh::sphere(0.9f), vec3(0.4f, 0, 3.5f));
    MeshRenderer& box = f.add("Box", Mesh::cube(2.0f), vec3(-0.5f, 0, 6));
    box.transform().setEulerAngles({17.0f, 33.0f, 5.0f});
    box.transform().setLocalScale(vec3(1.3f, 0.7f, 1.1f));
    Object& rows = f.scene.createObject("Posts");
    auto& posts = rows.addComponent<InstancedMeshRenderer>();
    posts.mesh = Mesh::cube(0.4f);
    posts.setMaterial(RenderFixture::lit(Colour(0.2f, 0.5f, 0.9f)));
    for (int i = 0; i < 12; ++i)
        posts.instances.push_back(glm::rotate(
            glm::translate(mat4(1), vec3(-3.0f + 0.55f * float(i), -0.4f, 4.0f + 0.8f * float(i))),
            0.3f * float(i), vec3(0, 1, 0)));
    posts.markChanged();
    f.render();
    const auto plain = read(f);

    NeedsDepth pass;
    f.renderer->addPassSource(pass);
    f.render();
    const auto overPrePass = read(f);
    int differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
        differing += plain[i] != overPrePass[i];
    EXPECT_EQ(differing, 0);
    EXPECT_GT(luminance(overPrePass, 64, 32, 32), 20.0f);  // something drawn mid-picture
    f.renderer->removePassSource(pass);
}

TEST_F(RendererPixels, TransparentQuadBlendsOverTheBackground) {
    RenderFixture f(&device());
    f.camera->backgroundColour = Colour(0, 0, 1, 1);  // blue behind
    f.camera->postProcessing = false;                 // compare plain encoded colours
    auto m = Material::create(Shader::find(builtin::kUnlit));
    m->setColour(ShaderIds::get().baseColour, Colour(1, 0, 0, 0.5f));
    m->setTransparent(BlendState::alpha());
    f.add("Glass", Mesh::quad(4.0f), vec3(0, 0, 3), m);
    f.render();
    glm::ivec4 c = pixelAt(read(f), 64, 32, 32);
    // Half red over blue in linear light, then display-encoded: about 188 each.
    EXPECT_NEAR(c.r, 188, 4);
    EXPECT_NEAR(c.b, 188, 4);
    EXPECT_LT(c.g, 4);
}

TEST_F(RendererPixels, FogTintsFarGeometryMoreThanNear) {
    RenderFixture f(&device());
    f.camera->postProcessing = false;
    auto black = Material::create(Shader::find(builtin::kUnlit));
    black->setColour(ShaderIds::get().baseColour, Colour(0, 0, 0, 1));
    f.add("Near", Mesh::cube(1.0f), vec3(-1.2f, 0, 3), black);
    f.add("Far", Mesh::cube(12.0f), vec3(8, 0, 40), black);
    f.env.fog = true;
    f.env.fogMode = FogMode::Linear;
    f.env.fogColour = Colour(1, 1, 1, 1);
    f.env.fogStartDistance = 0.0f;
    f.env.fogEndDistance = 60.0f;
    f.render();
    auto px = read(f);
    vec3 nearP = f.camera->worldToViewportPoint(vec3(-1.2f, 0, 2.5f), 1.0f);
    vec3 farP = f.camera->worldToViewportPoint(vec3(8, 0, 34), 1.0f);
    float nearL = luminance(px, 64, int(nearP.x * 64), int(nearP.y * 64));
    float farL = luminance(px, 64, int(farP.x * 64), int(farP.y * 64));
    EXPECT_GT(farL, nearL + 60.0f);
    EXPECT_GT(nearL, 20.0f);  // some fog even near: 2.5 m of 60

    f.env.fog = false;
    f.render();
    auto clear = read(f);
    EXPECT_LT(luminance(clear, 64, int(farP.x * 64), int(farP.y * 64)), 3.0f);
}

TEST_F(RendererPixels, SkyboxFillsTheBackgroundAndCapturesAReflectionCube) {
    RenderFixture f(&device());
    f.camera->clearFlags = CameraClearFlags::Skybox;
    f.env.skybox = Material::create(Shader::find(builtin::kSkyboxProcedural));
    f.render();
    auto px = read(f);
    glm::ivec4 sky = pixelAt(px, 64, 32, 60);
    EXPECT_GT(sky.b, sky.r);  // a blue sky above the horizon
    ASSERT_NE(f.env.skyboxReflection, nullptr);
    auto up = device().readPixelsFloat(*f.env.skyboxReflection, 0, 2);  // +Y face
    auto down = device().readPixelsFloat(*f.env.skyboxReflection, 0, 3);
    EXPECT_GT(up[64 * 64 + 64].b, up[64 * 64 + 64].r);
    EXPECT_GT(down[64 * 64 + 64].r, down[64 * 64 + 64].b);  // brownish ground below
}

// A clear coat over a rough dark paint: a sharp sun highlight and the blue sky in the paint, where
// the bare paint shows a dull sheen.
TEST_F(RendererPixels, ClearCoatMirrorsTheSunAndTheSkyOverRoughPaint) {
    struct Look {
        float brightest = 0.0f;
        float skyBlue = 0.0f;  // mean blue over the ball's upper half, which faces the sky
    };
    auto draw = [&](float coat) {
        RenderFixture f(&device());
        f.camera->clearFlags = CameraClearFlags::Skybox;
        f.env.skybox = Material::create(Shader::find(builtin::kSkyboxProcedural));
        f.sun->transform().setRotation(lookRotation(glm::normalize(vec3(0.35f, -0.45f, 1.0f))));
        f.sun->intensity = 0.6f;
        MaterialPtr paint = RenderFixture::lit(Colour(0.25f, 0.01f, 0.01f));
        paint->setFloat(ShaderIds::get().smoothness, 0.2f);
        paint->setFloat(ShaderIds::get().clearCoat, coat);
        paint->setFloat(ShaderIds::get().clearCoatSmoothness, 0.85f);
        f.add("Ball", Mesh::sphere(1.0f), vec3(0, 0, 4), paint);
        f.render();
        f.render();  // the first frame captures the sky's reflection cube
        auto px = read(f);
        Look look;
        int n = 0;
        // The ball covers a disc of about 14 pixels' radius about the centre.
        for (int y = 20; y < 44; ++y)
            for (int x = 20; x < 44; ++x) {
                if ((x - 32) * (x - 32) + (y - 32) * (y - 32) > 12 * 12) continue;
                look.brightest = std::max(look.brightest, luminance(px, 64, x, y));
                if (y < 36) continue;  // rows count from the bottom
                look.skyBlue += float(pixelAt(px, 64, x, y).b);
                ++n;
            }
        look.skyBlue /= float(n);
        return look;
    };
    const Look bare = draw(0.0f), coated = draw(1.0f);
    EXPECT_GT(coated.brightest, bare.brightest + 100.0f);
    EXPECT_GT(coated.skyBlue, bare.skyBlue + 15.0f);
}

TEST_F(RendererPixels, SecondCameraRendersIntoItsOwnTextureAtItsDepth) {
    RenderFixture f(&device());
    auto red = RenderFixture::lit(Colour(1, 0, 0));
    red->setColour(ShaderIds::get().emission, Colour(1, 0, 0));
    red->enableKeyword("_EMISSION");
    f.add("Red", Mesh::cube(2.0f), vec3(0, 0, 4), red);
    Object& o = f.scene.createObject("Minimap");
    auto& mini = o.addComponent<Camera>();
    auto small = Texture::create({.name = "mini", .width = 16, .height = 16});
    mini.targetTexture = small;
    mini.plainRenderer = true;
    mini.depth = 5;
    mini.clearFlags = CameraClearFlags::SolidColour;
    mini.backgroundColour = Colour(0, 1, 0, 1);
    o.transform().setPosition(vec3(10, 0, 4));
    o.transform().setRotation(lookRotation(vec3(0, 0, 1)));  // looks along +z, beside the cube
    f.render();
    EXPECT_EQ(pixelAt(device().readPixelsRGBA8(*small), 16, 8, 8), glm::ivec4(0, 255, 0, 255));
    EXPECT_GT(pixelAt(read(f), 64, 32, 32).r, 150);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(BuiltinShaders, EveryPassCompilesPlainAndWithItsKeywords) {
    Device* device = test::GlTestContext::get().device.get();
    ASSERT_NE(device, nullptr);
    builtin::registerShaders();
    KeywordSet all;
    for (const char* k : {"_MAIN_LIGHT_SHADOWS", "_SHADOWS_SOFT", "_LIGHT_COOKIES", "_ADDITIONAL_LIGHTS",
                          "FOG_EXP2", "_NORMALMAP", "_EMISSION", "INSTANCING_ON", "_ADDITIVE",
                          "_SOFT_PARTICLES", "_ENCODE_GAMMA", "_RECEIVE_SHADOWS_OFF"})
        all.enable(PropertyId(k));
    for (const char* name :
         {builtin::kLit, builtin::kUnlit, builtin::kParticles, builtin::kSkyboxCube,
          builtin::kSkyboxProcedural, builtin::kBlit, builtin::kToneMapping, builtin::kReflectionFilter}) {
        ShaderPtr shader = Shader::find(name);
        ASSERT_NE(shader, nullptr) << name;
        for (int pass = 0; pass < shader->passCount(); ++pass) {
            EXPECT_TRUE(device->warm(*shader, pass, {}))
                << name << " pass " << pass << ": " << device->lastError();
            EXPECT_TRUE(device->warm(*shader, pass, all))
                << name << " pass " << pass << ": " << device->lastError();
        }
    }
}

}  // namespace
}  // namespace engine
