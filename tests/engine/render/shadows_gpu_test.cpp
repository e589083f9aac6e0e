#include "engine/render/blob_shadow.h"
#include "engine/render/shadow_cascades.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using test::GlTestContext;
using test::luminance;
using test::RenderFixture;

// Corners of a view slice, world metres.
std::array<vec3, 8> sliceCorners(const ShadowViewSlice& s, const quat& cameraRotation) {
    std::array<vec3, 8> out;
    std::size_t i = 0;
    for (float d : {s.nearDistance, s.farDistance})
        for (float y : {-1.0f, 1.0f})
            for (float x : {-1.0f, 1.0f})
                out[i++] = s.position +
                           cameraRotation * (vec3(x * s.tanHalfFovY * s.aspect, y * s.tanHalfFovY, 1.0f) * d);
    return out;
}

TEST(ShadowFit, SphereHoldsTheSliceAndIsTightOnItsFarCorners) {
    struct Case {
        float fov, aspect, nearD, farD;
    };
    for (Case c : {Case{60, 16.0f / 9.0f, 0.3f, 20}, Case{60, 16.0f / 9.0f, 20, 80},
                   Case{100, 2.0f, 0.3f, 80}, Case{30, 1.0f, 50, 60}}) {
        ShadowViewSlice s;
        s.position = vec3(3, 2, -7);
        quat rotation = lookRotation(glm::normalize(vec3(0.3f, -0.2f, 1.0f)));
        s.forward = rotation * vec3(0, 0, 1);
        s.tanHalfFovY = std::tan(c.fov * 0.5f * kDegToRad);
        s.aspect = c.aspect;
        s.nearDistance = c.nearD;
        s.farDistance = c.farD;
        vec2 sphere = sliceBoundingSphere(s);
        vec3 centre = s.position + s.forward * sphere.x;
        float farthest = 0.0f;
        for (const vec3& p : sliceCorners(s, rotation))
            farthest = std::max(farthest, glm::distance(p, centre));
        EXPECT_LE(farthest, sphere.y * 1.0001f) << c.nearD << ".." << c.farD;
        EXPECT_GE(farthest, sphere.y * 0.9999f) << c.nearD << ".." << c.farD;  // no slack
    }
}

// The renderer's fit of both cascades before and after the camera turns by a small angle: the
// square keeps its size and its centre moves by whole texels, so the texel grid stays fixed to the
// world and shadow edges do not crawl.
TEST(ShadowFit, TurningTheCameraKeepsTheCascadeSizeAndMovesByWholeTexels) {
    builtin::registerShaders();
    RenderFixture f(nullptr);
    f.sun->shadows = LightShadows::Hard;
    f.sun->transform().setRotation(lookRotation(glm::normalize(vec3(0.4f, -1.0f, 0.3f))));
    f.renderer->shadows.resolution = 1024;
    f.renderer->shadows.cascades = 2;
    f.add("Ground", Mesh::plane(40.0f), vec3(0));
    f.camera->transform().setPosition(vec3(0.37f, 3.1f, -5.3f));
    f.camera->transform().setEulerAngles(vec3(12.0f, 20.0f, 0.0f));
    f.render();
    std::vector<ShadowCascade> before(f.renderer->shadowCascades().begin(),
                                      f.renderer->shadowCascades().end());
    ASSERT_EQ(before.size(), 2u);
    for (float yaw : {20.3f, 21.0f, 24.0f}) {
        f.camera->transform().setEulerAngles(vec3(12.4f, yaw, 0.0f));
        f.render();
        auto after = f.renderer->shadowCascades();
        ASSERT_EQ(after.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(after[i].sphereRadius, before[i].sphereRadius) << "cascade " << i;
            EXPECT_EQ(after[i].texelSize, before[i].texelSize);
            vec2 moved = (after[i].lightSpaceCentre - before[i].lightSpaceCentre) / before[i].texelSize;
            EXPECT_NEAR(moved.x, std::round(moved.x), 1e-3f) << "cascade " << i << " yaw " << yaw;
            EXPECT_NEAR(moved.y, std::round(moved.y), 1e-3f) << "cascade " << i << " yaw " << yaw;
        }
    }
    EXPECT_LT(before[0].sphereRadius, before[1].sphereRadius);  // the near cascade is finer
}

class ShadowPixels : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(GlTestContext::get().device, nullptr); }
    Device& device() { return *GlTestContext::get().device; }

    // Ground with a box over it, seen from above and behind; the sun straight down.
    void build(RenderFixture& f, const vec3& boxAt) {
        f.camera->transform().setPosition(boxAt + vec3(0, 6, -6));
        f.camera->transform().lookAt(boxAt);
        ground = &f.add("Ground", Mesh::plane(200.0f), vec3(0));
        f.add("Box", Mesh::cube(2.0f), boxAt + vec3(0, 1.5f, 0));
        f.sun->transform().setRotation(lookRotation(vec3(0.001f, -1, 0.001f)));
        f.sun->shadows = LightShadows::Soft;
        f.renderer->shadows.resolution = 512;
    }
    float at(RenderFixture& f, const std::vector<std::uint8_t>& px, const vec3& world) {
        vec3 p = f.camera->worldToViewportPoint(world, 1.0f);
        return luminance(px, 64, int(p.x * 64), int(p.y * 64));
    }
    MeshRenderer* ground = nullptr;
};

TEST_F(ShadowPixels, ReceiveShadowsOffLeavesTheGroundLit) {
    RenderFixture f(&device());
    build(f, vec3(0));
    f.render();
    auto shadowed = device().readPixelsRGBA8(*f.target);
    ground->receiveShadows = false;
    f.render();
    auto unshadowed = device().readPixelsRGBA8(*f.target);
    f.sun->shadows = LightShadows::None;
    f.render();
    auto noShadows = device().readPixelsRGBA8(*f.target);
    vec3 underBox(0, 0, -0.8f);
    EXPECT_LT(at(f, shadowed, underBox) + 30.0f, at(f, unshadowed, underBox));
    EXPECT_NEAR(at(f, unshadowed, underBox), at(f, noShadows, underBox), 1.0f);
}

// Across the shadow's far edge on the ground a hard shadow steps from dark to lit; the filtered
// one ramps over several pixels.
TEST_F(ShadowPixels, SoftShadowEdgesRampWhereHardOnesStep) {
    RenderFixture f(&device());
    build(f, vec3(0));
    // The sun slanting toward +x casts the box's shadow beside it, to x = 1 + 2.5 * 0.7 metres.
    f.sun->transform().setRotation(lookRotation(glm::normalize(vec3(0.7f, -1, 0))));
    f.renderer->shadows.resolution = 128;  // coarse texels, so the filter spans pixels
    f.renderer->shadows.cascades = 1;
    f.renderer->shadows.distance = 20.0f;
    auto rampPixels = [&](LightShadows mode) {
        f.sun->shadows = mode;
        f.render();
        auto px = device().readPixelsRGBA8(*f.target);
        vec3 from = f.camera->worldToViewportPoint(vec3(1.5f, 0, 0), 1.0f);
        vec3 to = f.camera->worldToViewportPoint(vec3(5.0f, 0, 0), 1.0f);
        int y = int(from.y * 64), x0 = int(from.x * 64), x1 = int(to.x * 64);
        float dark = luminance(px, 64, x0, y), lit = luminance(px, 64, x1, y);
        EXPECT_GT(lit, dark + 30.0f);
        int ramp = 0;
        for (int x = x0; x <= x1; ++x) {
            float l = luminance(px, 64, x, y);
            ramp += l > dark + 0.1f * (lit - dark) && l < lit - 0.1f * (lit - dark);
        }
        return ramp;
    };
    int hard = rampPixels(LightShadows::Hard);
    int soft = rampPixels(LightShadows::Soft);
    EXPECT_LE(hard, 2);
    EXPECT_GE(soft, hard + 2);
}

// A camera 40 m out with a 60 m shadow distance: the box is past the first cascade (15 m), so
// its shadow comes from the second.
TEST_F(ShadowPixels, TheSecondCascadeShadowsFarGround) {
    RenderFixture f(&device());
    build(f, vec3(0));
    f.renderer->shadows.distance = 60.0f;
    f.renderer->shadows.cascadeSplit = 0.25f;
    f.camera->fieldOfView = 10.0f;
    f.camera->transform().setPosition(vec3(0, 20, -35));
    f.camera->transform().lookAt(vec3(0));
    f.render();
    auto px = device().readPixelsRGBA8(*f.target);
    auto cascades = f.renderer->shadowCascades();
    ASSERT_EQ(cascades.size(), 2u);
    EXPECT_GT(glm::distance(cascades[0].sphereCentre, vec3(0)), cascades[0].sphereRadius);
    EXPECT_LT(glm::distance(cascades[1].sphereCentre, vec3(0)), cascades[1].sphereRadius);
    EXPECT_LT(at(f, px, vec3(0, 0, -0.6f)) + 30.0f, at(f, px, vec3(3.0f, 0, -0.6f)));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(BlobShadow, LiesOnTheGroundUnderItsObjectTurnedWithItAndFadesWithHeight) {
    World world;
    Object& car = world.activeScene().createObject("Car");
    auto& blob = car.addComponent<BlobShadow>();
    blob.size = vec2(2.0f, 4.0f);
    blob.fadeHeight = 4.0f;
    blob.groundHeightAt = [](const vec3& p) { return 0.1f * p.x; };  // a slope rising to +x
    car.transform().setPosition(vec3(10, 1.5f, 3));
    car.transform().setEulerAngles(vec3(5, 90, 0));  // pitched a little, heading +x
    mat4 m = blob.quadMatrix();
    vec3 centre = vec3(m * vec4(0, 0, 0, 1));
    EXPECT_NEAR(centre.x, 10.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 1.0f + blob.lift, 1e-4f);  // ground under the car, not the car
    EXPECT_NEAR(centre.z, 3.0f, 1e-4f);
    vec3 along = vec3(m * vec4(0, 0, 0.5f, 0));  // half the quad's length, along the heading
    EXPECT_NEAR(along.x, 2.0f, 1e-4f);
    EXPECT_NEAR(along.y, 0.0f, 1e-4f);  // flat on the ground, not pitched with the car
    EXPECT_NEAR(blob.currentOpacity(), 0.6f * (1.0f - 0.5f / 4.0f), 1e-4f);
    car.transform().setPosition(vec3(0, 9, 0));
    EXPECT_EQ(blob.currentOpacity(), 0.0f);
    EXPECT_EQ(blob.shadowCasting, ShadowCasting::Off);
}

TEST(BlobShadow, DarkensTheGroundUnderItsObjectOnly) {
    Device* device = test::GlTestContext::get().device.get();
    ASSERT_NE(device, nullptr);
    test::RenderFixture f(device);
    f.camera->transform().setPosition(vec3(0, 8, -0.01f));
    f.camera->transform().lookAt(vec3(0));
    f.add("Ground", Mesh::plane(40.0f), vec3(0));
    f.sun->transform().setRotation(lookRotation(vec3(0.001f, -1, 0.001f)));
    Object& car = f.scene.createObject("Car");
    car.addComponent<BlobShadow>().size = vec2(3.0f, 3.0f);  // the car on the ground: 0.6 dark
    f.render();
    auto px = device->readPixelsRGBA8(*f.target);
    float under = test::luminance(px, 64, 32, 32);
    float beside = test::luminance(px, 64, 4, 32);
    EXPECT_LT(under, beside * 0.8f);
    EXPECT_GT(under, 5.0f);  // a translucent shade, not a hole
}

// The soft shadow's nine weighted comparisons against the 5 x 5 bilinear comparisons one texel
// apart that they stand for, at points all over a map of random depths and at several depths.
const char* kSoftFilterProbe = R"(#version 300 es
#define _SHADOWS_SOFT 1
#include "common/core.glsl"
#include "common/lighting.glsl"
#include "common/fullscreen.glsl"
#ifdef FRAGMENT
uniform vec4 _ProbeDepth;
layout(location = 0) out vec4 outColour;
void main() {
    vec2 texel = 1.0 / vec2(textureSize(_MainLightShadowmapTexture, 0));
    vec3 c = vec3(0.25 + 0.5 * uv, _ProbeDepth.x);
    float reference = 0.0;
    for (int y = -2; y <= 2; ++y)
        for (int x = -2; x <= 2; ++x)
            reference += texture(_MainLightShadowmapTexture, vec3(c.xy + vec2(x, y) * texel, c.z));
    outColour = vec4(shadowCompare(c, texel), reference / 25.0, 0.0, 1.0);
}
#endif
)";

TEST(ShadowFilter, NineTapsGiveTheTwentyFiveBilinearComparisons) {
    Device* device = GlTestContext::get().device.get();
    ASSERT_NE(device, nullptr);
    device->sources().add("test/soft_filter_probe.glsl", kSoftFilterProbe);
    RenderState state;
    state.depthWrite = false;
    state.depthTest = CompareFunc::Always;
    state.cull = CullMode::Off;
    auto material = Material::create(
        Shader::define({"Test/Soft Filter", {{"Probe", "test/soft_filter_probe.glsl", state}}}));
    constexpr int kMap = 16;
    TextureDesc mapDesc;
    mapDesc.name = "random depths";
    mapDesc.format = TextureFormat::Depth32F;
    mapDesc.width = mapDesc.height = kMap;
    mapDesc.filter = FilterMode::Bilinear;
    mapDesc.depthCompare = true;
    auto map = Texture::create(mapDesc);
    std::vector<float> depths(kMap * kMap);
    std::uint32_t seed = 12345;
    for (float& d : depths) {
        seed = seed * 1664525u + 1013904223u;
        d = float(seed >> 8) / float(1u << 24);
    }
    map->setPixels(std::span<const float>(depths));
    auto target =
        Texture::create({.name = "probe", .format = TextureFormat::RGBA32F, .width = 37, .height = 29});
    material->setTexture(PropertyId("_MainLightShadowmapTexture"), map);
    ShaderGlobals globals;
    double worst = 0.0, spread = 0.0;
    for (float depth : {0.2f, 0.5f, 0.8f}) {
        material->setVector(PropertyId("_ProbeDepth"), vec4(depth));
        CommandList list;
        list.setRenderTarget(target, nullptr, LoadAction::DontCare);
        list.drawFullScreen(material, 0);
        device->execute(list, globals);
        for (const vec4& px : device->readPixelsFloat(*target)) {
            worst = std::max(worst, double(std::abs(px.r - px.g)));
            spread = std::max(spread, double(std::min(px.g, 1.0f - px.g)));
        }
    }
    EXPECT_GT(spread, 0.2);  // the probes land on partly shadowed points
    EXPECT_LT(worst, 1e-4);
}

}  // namespace
}  // namespace engine
