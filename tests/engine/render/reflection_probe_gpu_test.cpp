#include "engine/render/reflection_probe.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::GlTestContext;
using test::pixelAt;
using test::RenderFixture;

MaterialPtr unlit(const Colour& c) {
    auto m = Material::create(Shader::find(builtin::kUnlit));
    m->setColour(ShaderIds::get().baseColour, c);
    return m;
}

MaterialPtr metal(float smoothness) {
    auto m = RenderFixture::lit(Colour(1, 1, 1));
    m->setFloat(ShaderIds::get().metallic, 1.0f);
    m->setFloat(ShaderIds::get().smoothness, smoothness);
    return m;
}

// A sphere at the origin with a probe at its centre, a red wall 2 m to its right (+x) and a green
// one to its left on a layer the probe leaves out. No lights: all that shows is reflection.
class ReflectionProbes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(GlTestContext::get().device, nullptr);
        f = std::make_unique<RenderFixture>(&device());
        f->sun->intensity = 0.0f;
        f->camera->transform().setPosition(vec3(0, 0, -4));
        f->add("Red Wall", Mesh::cube(4.0f), vec3(4, 0, 0), unlit(Colour(1, 0, 0)));
        MeshRenderer& green = f->add("Green Wall", Mesh::cube(4.0f), vec3(-4, 0, 0), unlit(Colour(0, 1, 0)));
        green.object().setLayer(3);
        Object& o = f->scene.createObject("Probe");
        probe = &o.addComponent<ReflectionProbe>();
        probe->resolution = 32;
        probe->cullingMask = ~(1u << 3);
        ball = &f->add("Ball", Mesh::sphere(1.0f, 48, 24), vec3(0), metal(1.0f));
    }
    Device& device() { return *GlTestContext::get().device; }
    // The camera's pixel over a world point.
    glm::ivec4 at(const std::vector<std::uint8_t>& px, const vec3& world) {
        vec3 p = f->camera->worldToViewportPoint(world, 1.0f);
        return pixelAt(px, 64, int(p.x * 64), int(p.y * 64));
    }

    std::unique_ptr<RenderFixture> f;
    ReflectionProbe* probe = nullptr;
    MeshRenderer* ball = nullptr;
    int captures = 0;
};

TEST_F(ReflectionProbes, CaptureHoldsTheLayersOfItsMaskAndBlursWithRoughness) {
    f->render();
    ASSERT_NE(probe->texture(), nullptr);
    const Texture& cube = *probe->texture();
    auto plusX = device().readPixelsFloat(cube, 0, 0);
    auto minusX = device().readPixelsFloat(cube, 0, 1);
    vec4 centre = plusX[16 * 32 + 16];
    EXPECT_GT(centre.r, 0.9f);  // HDR capture of the red wall, unencoded
    EXPECT_LT(centre.g, 0.05f);
    EXPECT_LT(minusX[16 * 32 + 16].g, 0.05f);  // the green wall's layer is left out
    // A rough mip spreads the red to the faces beside it (+Z here) and dims it on its own.
    int rough = cube.mipCount() - 2;
    vec2 roughSize = vec2(cube.mipSize(rough));
    auto mid = [](const std::vector<vec4>& px, vec2 size) {
        return px[std::size_t(size.y / 2) * std::size_t(size.x) + std::size_t(size.x / 2)];
    };
    EXPECT_LT(mid(device().readPixelsFloat(cube, 0, 4), vec2(32)).r, 0.02f);
    EXPECT_GT(mid(device().readPixelsFloat(cube, rough, 4), roughSize).r, 0.03f);
    EXPECT_LT(mid(device().readPixelsFloat(cube, rough, 0), roughSize).r, 0.9f);
}

TEST_F(ReflectionProbes, GlossySphereMirrorsTheWallOnItsSideAndARoughOneBlursIt) {
    // Where the normal is 45 degrees toward +x the view reflects straight at the red wall; at the
    // centre it reflects back at the camera, 90 degrees from the wall.
    vec3 right(0.7071f, 0, -0.7071f), left(-0.7071f, 0, -0.7071f), centre(0, 0, -1);
    f->render();
    auto glossy = device().readPixelsRGBA8(*f->target);
    glm::ivec4 gr = at(glossy, right), gc = at(glossy, centre);
    EXPECT_GT(gr.r, 120);
    EXPECT_LT(gr.g, 30);
    EXPECT_LT(at(glossy, left).r, 30);  // the excluded green wall and nothing else
    EXPECT_LT(gc.r, 10);

    ball->setMaterial(metal(0.2f));
    f->render();
    auto rough = device().readPixelsRGBA8(*f->target);
    glm::ivec4 rr = at(rough, right), rc = at(rough, centre);
    float glossyContrast = float(gr.r - gc.r) / float(gr.r + gc.r + 1);
    float roughContrast = float(rr.r - rc.r) / float(rr.r + rc.r + 1);
    EXPECT_GT(rr.r, rc.r);      // still redder toward the wall
    EXPECT_GT(rc.r, gc.r + 5);  // red blurred round toward the centre
    EXPECT_LT(roughContrast, glossyContrast * 0.8f);
}

TEST_F(ReflectionProbes, TimeSlicedCaptureShowsAfterTheSixthFaceAndRealtimeRefreshes) {
    probe->timeSlicing = ReflectionProbeTimeSlicing::IndividualFaces;
    for (int frame = 0; frame < 5; ++frame) {
        f->render();
        EXPECT_EQ(probe->texture(), nullptr) << "frame " << frame;
    }
    f->render();
    ASSERT_NE(probe->texture(), nullptr);
    EXPECT_FALSE(probe->captureRequested());

    // A baked probe stays as it is until asked; a realtime one every refreshInterval frames.
    probe->timeSlicing = ReflectionProbeTimeSlicing::AllFacesAtOnce;
    f->renderer->onSubmit = [&](const CommandList& list) {
        for (const auto* s : list.all<cmd::BeginSample>())
            if (s->label == PropertyId("Capture Reflection Probe")) ++captures;
    };
    for (int frame = 0; frame < 4; ++frame)
        f->render();
    EXPECT_EQ(captures, 0);
    probe->requestCapture();
    f->render();
    EXPECT_EQ(captures, 1);
    probe->mode = ReflectionProbeMode::Realtime;
    probe->refreshInterval = 2;
    captures = 0;
    for (int frame = 0; frame < 6; ++frame)
        f->render();
    EXPECT_EQ(captures, 3);
}

}  // namespace
}  // namespace engine
