/*
 * Checks the sky feature through the passes it queues, the environment settings it changes and the
 * commands its passes record; no pixels are read. The helper selection() runs the feature's
 * collection for a hand-made camera frame, which also updates the scene's skybox and reflection
 * settings, so the order of its calls within a test matters. RecordedCapture records one capture
 * of the environment cube into a command list, which two tests then walk to count draws and copies
 * and to follow targets and viewports. The other tests call single functions and compare their
 * results with worked values.
 */
#include "rendering/sky/ambient_probe_pass.h"
#include "rendering/sky/atmospheric_scattering_pass.h"
#include "rendering/sky/sky_post_pass.h"
#include "rendering/sky/sky_pre_pass.h"
#include "rendering/sky/sky_view_lut_pass.h"
#include "sky_scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <variant>

namespace Korvath {
namespace {

/// The passes the feature queues for one camera, as "name@event".
std::vector<std::string> selection(test::SkyScene& s, engine::CameraType type = engine::CameraType::Game) {
    // Some tests drop the returned names and call this only for what collect() does to the
    // environment, such as installing the skybox.
    engine::CameraFrame frame;
    frame.camera = s.camera;
    frame.scene = &s.world.activeScene();
    frame.environment = &s.environment();
    frame.cameraType = type;
    std::vector<engine::RenderPass*> out;
    s.features.collect(frame, out);
    std::vector<std::string> names;
    // Names keep the order of collection, and the vectors are compared element by element, so a
    // pass that is renamed, moved to another event or queued in another order fails the test.
    for (const engine::RenderPass* p : out)
        names.push_back(p->profilingLabel.name() + "@" + std::to_string(int(p->renderPassEvent)));
    return names;
}

const std::string pre = "Setup Physically Based Sky@150", tables = "Precompute Physically Based Sky@200",
                  probe = "Update Environment Reflection@200",
                  scattering = "Opaque Atmospheric Scattering@401",
                  post = "Cleanup Physically Based Sky@1000";

TEST(SkyFeature, SelectsPassesByVolumesAndCamera) {
    test::SkyScene s({8, 8}, false);
    // The first selection installs the sky as the skybox and captures it in that same frame.
    EXPECT_EQ(selection(s), (std::vector<std::string>{pre, tables, probe, scattering, post}));
    EXPECT_EQ(s.environment().skybox, s.sky->m_PbrSkyMaterial);
    EXPECT_EQ(selection(s), (std::vector<std::string>{pre, tables, probe, scattering, post}));
    // A reflection camera still gets the sky and its tables, but neither the probe's update nor
    // the scattering pass.
    EXPECT_EQ(selection(s, engine::CameraType::Reflection), (std::vector<std::string>{pre, tables, post}));
    EXPECT_TRUE(selection(s, engine::CameraType::Preview).empty());

    // Either the sky's own scattering flag or the fog is enough to queue the scattering pass: with
    // the flag off it goes, and enabling the fog brings it back.
    s.atmosphere.atmosphericScattering.value = false;
    EXPECT_EQ(selection(s), (std::vector<std::string>{pre, tables, probe, post}));
    s.fog.enabled.value = true;
    EXPECT_EQ(selection(s), (std::vector<std::string>{pre, tables, probe, scattering, post}));

    s.visual.skyAmbientMode.value = VisualEnvironment::SkyAmbientMode::Static;
    // Sets a reflection texture and the Custom mode by hand, so the checks after the next
    // selection show that static ambient drops the probe pass and also resets both settings.
    s.environment().customReflection = engine::Texture::solid(engine::vec4(1));
    s.environment().defaultReflectionMode = engine::DefaultReflectionMode::Custom;
    EXPECT_EQ(selection(s), (std::vector<std::string>{pre, tables, scattering, post}));
    EXPECT_EQ(s.environment().customReflection, nullptr);
    EXPECT_EQ(s.environment().defaultReflectionMode, engine::DefaultReflectionMode::Skybox);
}

TEST(SkyFeature, KeepsTheSceneSkyboxInStepWithTheSkyType) {
    test::SkyScene s({8, 8}, false);
    auto fallback = engine::Material::create(nullptr, "fallback");
    auto custom = engine::Material::create(nullptr, "custom");
    s.sky->m_FallbackSkyMaterial = fallback;
    selection(s);
    EXPECT_EQ(s.environment().skybox, s.sky->m_PbrSkyMaterial);
    s.visual.skyType.value = 0;  // the type changes: the fallback, once
    EXPECT_EQ(selection(s), (std::vector<std::string>{probe, post}));
    EXPECT_EQ(s.environment().skybox, fallback);
    // The fallback goes in only when the sky type changes. A skybox the scene sets afterwards must
    // survive further selections while the type stays 0.
    auto own = engine::Material::create(nullptr, "scene's own");
    s.environment().skybox = own;
    selection(s);
    EXPECT_EQ(s.environment().skybox, own);
    s.visual.skyType.value = 5;
    s.visual.customSkyMaterial.value = custom;
    selection(s);
    EXPECT_EQ(s.environment().skybox, custom);
}

TEST(SkyFeature, RepeatedSetUpReplacesTheMaterialsAndPointsThePassesAtThem) {
    test::SkyScene s({8, 8}, false);
    // A weak pointer does not keep the material alive, so expired() below shows that nothing,
    // neither a pass nor the environment, still holds the old one.
    std::weak_ptr<engine::Material> old = s.sky->m_PbrSkyMaterial;
    s.features.recreateFeatures();
    selection(s);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(s.sky->m_PBSkyPrePass->material, s.sky->m_PbrSkyMaterial);
    EXPECT_EQ(s.sky->m_SkyViewLUTPass->lutMaterial, s.sky->m_PbrSkyLUTMaterial);
    EXPECT_EQ(s.sky->m_AtmosphericScatteringPass->lutMaterial, s.sky->m_PbrSkyLUTMaterial);

    // Without a shader, create() must leave both the material and the pass empty.
    PhysicallyBasedSkyOrvel wrong;
    wrong.m_Shader = nullptr;
    wrong.create();
    EXPECT_FALSE(wrong.m_PbrSkyMaterial);
    EXPECT_FALSE(wrong.m_PBSkyPrePass);
}

TEST(SkyFeature, PlanetCentreFollowsTheRenderingSpace) {
    VisualEnvironment v;
    // In world space the centre lies one radius below the origin, wherever the camera is.
    EXPECT_EQ(v.GetPlanetCenterRadius({10, 5, 20}), engine::vec4(0, -6378100.0f, 0, 6378100.0f));
    v.renderingSpace.value = VisualEnvironment::RenderingSpace::Camera;
    // In camera space it lies one radius below the camera: y is 5 - 6378100 = -6378095, which a
    // float holds exactly, so exact comparison works.
    EXPECT_EQ(v.GetPlanetCenterRadius({10, 5, 20}), engine::vec4(10, 5 - 6378100.0f, 20, 6378100.0f));
    v.renderingSpace.value = VisualEnvironment::RenderingSpace::World;
    v.centerMode.value = VisualEnvironment::PlanetMode::Manual;
    // The manual centre is given in kilometres and returned in metres: (1, -6000, 2) becomes
    // (1000, -6000000, 2000). The radius stays as it was.
    v.planetCenter.value = {1, -6000, 2};
    EXPECT_EQ(v.GetPlanetCenterRadius({10, 5, 20}), engine::vec4(1000, -6000000, 2000, 6378100.0f));
}

TEST(SkyFeature, FogValuesAndCleanUp) {
    test::SkyScene s({8, 8}, false);
    Fog fog;
    fog.enabled.value = true;
    fog.colorMode.value = Fog::FogColorMode::ConstantColor;
    fog.color.value = engine::Colour{0.2f, 0.3f, 0.4f, 1.0f};
    fog.baseHeight.value = 0.0f;
    fog.maximumHeight.value = 50.0f;
    auto& pass = *s.sky->m_AtmosphericScatteringPass;
    // The pass reads its settings through plain pointers, here to the local Fog, so the expected
    // values below follow from what is set above and from Fog's defaults.
    pass.fog = &fog;
    pass.visualEnvironment = &s.visual;
    pass.UpdateFogProperties({0, 120, 0});
    const auto& g = pass.fogGlobals();
    EXPECT_EQ(g.getVector(engine::PropertyId("_FogColor")), engine::vec4(0.2f, 0.3f, 0.4f, 0));
    // Extinction is the reciprocal of the mean free path, which stays at its default here: 0.0025
    // is 1 / 400.
    EXPECT_FLOAT_EQ(g.getFloat(engine::PropertyId("_HeightFogBaseExtinction")), 0.0025f);
    // About ln(1000) / 50: the density falls to a thousandth over the 50 m from base to top.
    EXPECT_NEAR(g.getVector(engine::PropertyId("_HeightFogExponents")).x, 0.1381549f, 1e-5f);
    // The base height is relative to the camera: 0 - 120 = -120.
    EXPECT_NEAR(g.getFloat(engine::PropertyId("_HeightFogBaseHeight")), -120.0f, 0.5f);

    engine::CommandList cmd;
    // The static function takes its data as an argument and only records, so the list can be
    // inspected without a device.
    PhysicallyBasedSkyOrvel::PBSkyPostPass::ExecutePass({true}, cmd);
    auto keywords = cmd.all<engine::cmd::SetGlobalKeyword>();
    ASSERT_EQ(cmd.all<engine::cmd::SetGlobal>().size(), 3u);
    ASSERT_EQ(keywords.size(), 3u);
    EXPECT_FALSE(keywords[0]->enabled);
    EXPECT_TRUE(keywords[2]->enabled);
}

TEST(SkyFeature, MainLightRuleAndSampleDirections) {
    test::SkyScene s({8, 8}, false);
    engine::CameraFrame frame;
    frame.environment = &s.environment();
    engine::Light& other = s.world.activeScene().createObject("Lamp").addComponent<engine::Light>();
    frame.visibleLights.push_back({&other, engine::LightType::Directional});
    frame.mainLightIndex = 0;
    using Pre = PhysicallyBasedSkyOrvel::PBSkyPrePass;
    EXPECT_EQ(Pre::GetMainLight(frame), s.sun);  // no shadows: the enabled scene sun wins
    other.shadows = engine::LightShadows::Hard;
    EXPECT_EQ(Pre::GetMainLight(frame), &other);
    // A spot light is passed over even with shadows, and so is an index of -1; both fall back to
    // the scene's sun.
    frame.visibleLights[0].type = engine::LightType::Spot;
    EXPECT_EQ(Pre::GetMainLight(frame), s.sun);
    frame.mainLightIndex = -1;
    EXPECT_EQ(Pre::GetMainLight(frame), s.sun);

    // The 64 directions run from straight down to straight up. The second fits even steps in
    // height: y = -1 + 2 / 63 = -0.96825 leaves a horizontal radius of 0.24997, which is the
    // length of its x and z below.
    const auto& f = Pre::fibonacciSamples();
    EXPECT_EQ(f[0], engine::vec3(0, -1, 0));
    EXPECT_NEAR(f[1].x, 0.184319f, 1e-6f);
    EXPECT_NEAR(f[1].z, 0.168851f, 1e-6f);
    EXPECT_NEAR(f[62].z, -0.227428f, 1e-6f);
    EXPECT_EQ(f[63], engine::vec3(0, 1, 0));
}

TEST(SkyFeature, CubeFacesLookWhereTheTableSays) {
    using Probe = PhysicallyBasedSkyOrvel::AmbientProbePass;
    const engine::vec3 forward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        engine::mat4 toWorld = glm::inverse(Probe::faceView(f));
        // A view looks along its own -z; w = 0 turns the direction without moving it.
        engine::vec3 looks = engine::vec3(toWorld * engine::vec4(0, 0, -1, 0));
        EXPECT_NEAR(glm::distance(looks, forward[f]), 0.0f, 1e-6f) << f;
    }
    // The forward axis alone leaves the roll open. This pins all three axes of face 0: world y
    // comes out negated, so the face is drawn with world up pointing down.
    EXPECT_EQ(engine::vec3(Probe::faceView(0) * engine::vec4(1, 2, 3, 0)), engine::vec3(-3, -2, -1));
}

/// The commands of one capture of the environment cube: the physically based sky with clouds
/// over it, into cubes of the capture's size.
struct RecordedCapture {
    using Probe = PhysicallyBasedSkyOrvel::AmbientProbePass;
    // Holds pointers to the members below, so a copied capture would still point into the one it
    // was copied from.
    Probe::PassData d;
    engine::ReflectionCubeFilter filter;
    engine::CubeAtlas atlas;
    engine::CubeOverlay overlay;
    std::array<engine::mat4, 6> views{};
    engine::CommandList list;

    RecordedCapture() {
        d.skyMaterial = engine::Material::create(nullptr);
        d.cloudsMaterial = engine::Material::create(nullptr);
        d.skyColor = cube("sky");
        d.captureColor = cube("capture");
        d.probeColor = cube("probe");
        d.filter = &filter;
        d.atlas = &atlas;
        d.cloudOverlay = &overlay;
        d.skyViewMatrices = &views;
        d.isPbrSky = true;
        d.hasVolumetricClouds = true;
        // Only records the commands. The view matrices can therefore keep their initial values, as
        // no test looks at the picture.
        Probe::ExecutePass(d, list, nullptr);
    }
    static engine::TexturePtr cube(const char* name) {
        return engine::Texture::create({.name = name,
                                        .dimension = engine::TextureDimension::Cube,
                                        .format = engine::TextureFormat::R11G11B10F,
                                        .width = Probe::reflectionResolution,
                                        .height = Probe::reflectionResolution,
                                        .mipmaps = true});
    }
};

// Each step of the environment cube (the sky, its mips, the clouds, the clouds over the sky, their
// mips, the filtered mips) draws all six faces into one target, and no cube is left to make its
// mips by itself: a tiling rasteriser pays for every target it switches to, and a software one
// also waits for each mip made from the one before.
TEST(SkyFeature, EnvironmentCubeDrawsEachStepOfAllSixFacesIntoOneTarget) {
    RecordedCapture capture;
    const auto& d = capture.d;
    const engine::CommandList& list = capture.list;

    EXPECT_TRUE(list.all<engine::cmd::GenerateMips>().empty());
    const auto targets = list.all<engine::cmd::SetRenderTarget>();
    EXPECT_EQ(targets.size(), 6u);
    for (const auto* t : targets)
        EXPECT_EQ(t->target.colour[0].texture->dimension(), engine::TextureDimension::Tex2D);
    // The terms follow the steps named above: sky, its mips, clouds, clouds over the sky, their
    // mips, filtered mips. Each 42 is seven mips of six faces, and the sum is 144 draws.
    EXPECT_EQ(list.all<engine::cmd::DrawFullScreen>().size(), 6u + 42u + 6u + 6u + 42u + 42u);
    // Every mip of every face of the three cubes is written, each once.
    std::map<std::tuple<const engine::Texture*, int, int>, int> written;
    for (const auto* c : list.all<engine::cmd::CopyTexture>()) {
        ASSERT_GE(c->sourceMip, 0);  // one mip a copy
        // A negative destination layer means all six faces: -1 gives 0 to 5, while 3 gives just 3.
        // A negative destination mip likewise means the same mip as the source.
        const int first = std::max(c->destinationLayer, 0), last = c->destinationLayer < 0 ? 5 : first;
        for (int f = first; f <= last; ++f)
            written[{c->destination.get(), f, c->destinationMip < 0 ? c->sourceMip : c->destinationMip}]++;
    }
    // Looking up a key that was never written inserts a zero, so a missed mip shows as 0 and one
    // written twice as 2.
    for (const auto& t : {d.skyColor, d.captureColor, d.probeColor})
        for (int f = 0; f < 6; ++f)
            for (int m = 0; m < t->mipCount(); ++m)
                EXPECT_EQ((written[{t.get(), f, m}]), 1) << t->name() << " face " << f << " mip " << m;
}

// The clouds' march, the capture's dearest step, covers a quarter of the cube's texels: each face
// at half its resolution into a strip of its own that keeps the transmittance, which is then laid
// over the sky's full-size faces, each from its own half-size face.
TEST(SkyFeature, EnvironmentCubeMarchesItsCloudsOnAQuarterOfTheTexels) {
    using Probe = RecordedCapture::Probe;
    RecordedCapture capture;
    const auto& d = capture.d;
    const engine::CommandList& list = capture.list;
    const engine::CubeOverlay& overlay = capture.overlay;

    // A draw command does not name its target or viewport, so each draw is stored with those in
    // force when it was recorded.
    struct Draw {
        const engine::cmd::DrawFullScreen* draw;
        engine::TexturePtr target;
        glm::ivec4 viewport;
    };
    std::vector<Draw> marches, layOvers;
    engine::TexturePtr target;
    glm::ivec4 viewport{0};
    // Replays the state in order. Binding a target resets the viewport to the whole of it, until a
    // SetViewport narrows it.
    for (const auto& c : list.commands()) {
        if (const auto* t = std::get_if<engine::cmd::SetRenderTarget>(&c)) {
            target = t->target.colour[0].texture;
            viewport = {0, 0, target->width(), target->height()};
        } else if (const auto* v = std::get_if<engine::cmd::SetViewport>(&c)) {
            viewport = v->rect;
        } else if (const auto* f = std::get_if<engine::cmd::DrawFullScreen>(&c)) {
            if (f->material == d.cloudsMaterial) marches.push_back({f, target, viewport});
            // The null test comes first: without a strip, each draw that has no source would
            // match.
            if (overlay.strip() && f->source == overlay.strip()) layOvers.push_back({f, target, viewport});
        }
    }
    const int n = Probe::reflectionResolution;
    ASSERT_EQ(marches.size(), 6u);
    // Lay-overs are collected only when the strip exists, so six of them also make the dereference
    // below valid.
    ASSERT_EQ(layOvers.size(), 6u);
    const engine::vec2 strip(overlay.strip()->width(), overlay.strip()->height());
    for (int f = 0; f < 6; ++f) {
        const Draw& m = marches[std::size_t(f)];
        EXPECT_EQ(m.draw->pass, 8) << "the cube's own march";
        EXPECT_EQ(m.target, overlay.strip());
        const glm::ivec4 rect = engine::CubeOverlay::faceRect(n, f);
        EXPECT_EQ(m.viewport, rect) << "face " << f;
        // Half the size each way is a quarter of the texels: for n = 128, a 64 x 64 viewport gives
        // 4 * 4096 = 128 * 128.
        EXPECT_EQ(4 * m.viewport.z * m.viewport.w, n * n) << "face " << f;
        // The pass adds its light and keeps the target's alpha: here it must write both as they are.
        EXPECT_TRUE(m.draw->stateOverride.overrideBlend);
        EXPECT_FALSE(m.draw->stateOverride.blend.enabled);
        const Draw& l = layOvers[std::size_t(f)];
        EXPECT_EQ(l.target, capture.atlas.faces());
        // The full-size faces stand side by side in one row of the atlas, face f starting at x = f
        // * n.
        EXPECT_EQ(l.viewport, glm::ivec4(f * n, 0, n, n)) << "face " << f;
        // The full-size face's uv spans its own half-size face in the strip.
        EXPECT_EQ(l.draw->scaleBias, engine::vec4(float(rect.z) / strip.x, float(rect.w) / strip.y,
                                                  float(rect.x) / strip.x, float(rect.y) / strip.y))
            << "face " << f;
    }
    // The format needs an alpha channel for this; the cubes' own R11G11B10F has none.
    EXPECT_EQ(overlay.strip()->format(), engine::TextureFormat::RGBA16F) << "keeps the transmittance";
}

}  // namespace
}  // namespace Korvath
