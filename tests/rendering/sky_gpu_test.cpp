#include "rendering/sky/ambient_probe_pass.h"
#include "rendering/sky/sky_view_lut_pass.h"
#include "sky_reference.h"
#include "sky_scene.h"

#include "engine/render/camera.h"
#include "engine/render/shader_ids.h"
#include "rendering/clouds/cloud_shaders.h"
#include "rendering/clouds/volumetric_clouds.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Korvath {
namespace {

using engine::vec3;
using engine::vec4;

/// Puts a black table in place of the multiple scattering once the tables are bound, so the
/// drawn sky is single scattering alone.
class SingleScatteringOnly final : public engine::CameraPassSource, public engine::RenderPass {
  public:
    SingleScatteringOnly() {
        renderPassEvent = engine::RenderPassEvent(300);
        engine::TextureDesc d;
        d.name = "black";
        d.dimension = engine::TextureDimension::Tex3D;
        d.format = engine::TextureFormat::RGBA16F;
        black = engine::Texture::create(d);
        std::vector<float> zero(4, 0.0f);
        black->setPixels(std::span<const float>(zero));
    }
    void collectPasses(const engine::Camera&, engine::CameraFrame&,
                       std::vector<engine::RenderPass*>& out) override {
        out.push_back(this);
    }
    void execute(engine::RenderContext& context) override {
        context.commands().setGlobalTexture(engine::PropertyId("_MultipleScatteringTexture"), black);
    }
    engine::TexturePtr black;
};

/// Direction of a pixel centre of the scene's camera.
vec3 pixelDirection(test::SkyScene& s, int x, int y) {
    float aspect = float(s.target->width()) / float(s.target->height());
    engine::vec2 vp((float(x) + 0.5f) / float(s.target->width()),
                    (float(y) + 0.5f) / float(s.target->height()));
    return glm::normalize(s.camera->viewportDirection(vp, aspect));
}

TEST(SkyOnGpu, SingleScatteringMatchesBruteForceIntegration) {
    test::SkyScene s({48, 32});
    SingleScatteringOnly single;
    s.renderer->addPassSource(single);
    reference::Atmosphere ref;
    float intensity = s.atmosphere.GetIntensityFromSettings();
    double worst = 0.0;
    for (float sunElevation : {60.0f, 20.0f, 5.0f}) {
        s.setSun(sunElevation, 0.0f);
        vec3 sun = -s.sun->transform().forward();
        for (float yaw : {0.0f, 90.0f, 180.0f}) {
            s.place({0, 2, 0}, {-35, yaw, 0});
            s.render();
            auto px = s.pixels();
            for (int y = 2; y < 32; y += 6)
                for (int x = 2; x < 48; x += 9) {
                    vec3 v = pixelDirection(s, x, y);
                    if (v.y < std::sin(2.0f * engine::kDegToRad) ||
                        glm::dot(v, sun) > std::cos(4.0f * engine::kDegToRad))
                        continue;
                    reference::dvec3 want =
                        ref.singleScattering(2.0, reference::dvec3(v), reference::dvec3(sun), 300) *
                        double(3.1415927f * intensity);
                    const vec4& got = px[std::size_t(y * 48 + x)];
                    for (int c = 0; c < 3; ++c) {
                        double err = std::abs(got[c] / want[c] - 1.0);
                        worst = std::max(worst, err);
                        EXPECT_LT(err, 0.05)
                            << "sun " << sunElevation << " view (" << v.x << ", " << v.y << ", " << v.z
                            << ") channel " << c << ": " << got[c] << " against " << want[c];
                    }
                }
        }
    }
    RecordProperty("worst_relative_error", std::to_string(worst));
}

std::vector<vec4> renderSteady(test::SkyScene& s) {
    s.render();  // the first frame installs the sky as the scene's skybox
    s.render();
    return s.pixels();
}

/// Largest relative difference of the two pictures, over pixels bright enough to judge.
float pictureDifference(const std::vector<vec4>& a, const std::vector<vec4>& b) {
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 3; ++c)
            worst =
                std::max(worst, std::abs(a[i][c] - b[i][c]) / std::max(std::max(a[i][c], b[i][c]), 1e-3f));
    return worst;
}

TEST(SkyOnGpu, BothRenderPathsDrawTheSamePicture) {
    for (bool fog : {false, true}) {
        test::SkyScene s;
        s.fog.enabled.value = fog;
        s.setSun(12.0f, 30.0f);
        s.place({0, 3, 0}, {-10, 20, 0});
        auto immediate = renderSteady(s);
        s.features.useRenderGraph = true;
        auto graph = renderSteady(s);
        EXPECT_LT(pictureDifference(immediate, graph), 1e-4f) << "fog " << fog;
    }
}

TEST(SkyOnGpu, CameraAndWorldSpaceAgreeAtGroundLevel) {
    for (float sunElevation : {45.0f, 8.0f}) {
        test::SkyScene s;
        s.setSun(sunElevation, 0.0f);
        s.place({0, 1, 0}, {-20, 30, 0});
        auto world = renderSteady(s);
        s.visual.renderingSpace.value = VisualEnvironment::RenderingSpace::Camera;
        auto camera = renderSteady(s);
        double sum = 0.0, diff = 0.0;
        for (std::size_t i = 0; i < world.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                sum += world[i][c];
                diff += std::abs(world[i][c] - camera[i][c]);
            }
        EXPECT_LT(diff / sum, 0.04) << "sun " << sunElevation;
    }
}

TEST(SkyOnGpu, NothingWithinTheParameterRangesMakesNanOrInfinity) {
    test::SkyScene s({32, 24});
    s.atmosphere.type.value = PhysicallyBasedSky::PhysicallyBasedSkyModel::Custom;
    s.atmosphere.airMaximumAltitude.value = 0.0f;
    s.atmosphere.aerosolMaximumAltitude.value = 0.0f;
    s.atmosphere.ozoneLayerWidth.value = 0.0f;
    s.atmosphere.airDensityB.value = 1.0f;
    s.atmosphere.aerosolDensity.value = 1.0f;
    s.atmosphere.aerosolAnisotropy.value = 1.0f;
    s.atmosphere.horizonZenithShift.value = 1.0f;
    s.fog.enabled.value = true;
    s.fog.maximumHeight.value = -100.0f;
    s.fog.meanFreePath.value = 1.0f;
    for (float elevation : {90.0f, 0.0f, -90.0f}) {
        s.setSun(elevation, 0.0f);
        s.place({0, 0, 0}, {0, 0, 0});
        for (const vec4& p : renderSteady(s))
            ASSERT_TRUE(std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b)) << elevation;
        const auto& sh = s.environment().ambientProbe.coefficients;
        for (const vec3& c : sh)
            ASSERT_TRUE(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b)) << elevation;
    }
}

/// Irradiance on level ground from the sky alone, per unit sun irradiance, by the processor-side
/// model: its radiance times the cosine, over the upper hemisphere in rings of equal solid angle.
vec3 processorGroundIrradiance(const PhysicallyBasedSky& air, float sunCosine) {
    const vec3 sun(std::sqrt(std::max(1.0f - sunCosine * sunCosine, 0.0f)), sunCosine, 0.0f);
    const int rings = 32, sectors = 64;
    vec3 sum(0.0f);
    for (int i = 0; i < rings; ++i) {
        float mu = 1.0f - (float(i) + 0.5f) / float(rings);
        float s = std::sqrt(1.0f - mu * mu);
        for (int j = 0; j < sectors; ++j) {
            float phi = 2.0f * engine::kPi * (float(j) + 0.5f) / float(sectors);
            vec3 colour, opacity;
            air.RenderSky(sun, vec3(1.0f), vec3(s * std::cos(phi), mu, s * std::sin(phi)), colour, opacity);
            sum += colour * mu;
        }
    }
    return sum * (2.0f * engine::kPi / float(rings * sectors)) / air.GetIntensityFromSettings();
}

TEST(SkyOnGpu, GroundIrradianceTableHoldsTheSkysLightFromTheFirstFrame) {
    test::SkyScene s({16, 16});
    s.setSun(30.0f);
    s.render();  // one frame: the tables are drawn once and not again while nothing changes
    const auto& table = s.sky->m_SkyViewLUTPass->groundIrradianceHandle;
    ASSERT_TRUE(table);
    auto texels = engine::test::GlTestContext::get().device->readPixelsFloat(*table);
    ASSERT_EQ(texels.size(), 256u);
    // The table adds multiple scattering, which the processor-side model leaves out, and the model
    // reads a little low at a high sun (about 10 % under a brute-force integration): the table
    // holds 10 % to 60 % more, blue gaining most.
    for (float sunCosine : {0.95f, 0.5f, 0.1f}) {
        // Texel centres run from -1 to 1 in the sun's zenith cosine.
        int x = int(std::lround((sunCosine * 0.5f + 0.5f) * 255.0f));
        float cosine = float(x) / 255.0f * 2.0f - 1.0f;
        vec3 want = processorGroundIrradiance(s.atmosphere, cosine);
        vec4 got = texels[std::size_t(x)];
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_TRUE(got[ch] >= want[ch] * 1.05f && got[ch] <= want[ch] * 1.75f)
                << "sun cosine " << cosine << " channel " << ch << ": " << got[ch] << " against " << want[ch];
    }
}

/// Whether every colour channel of the picture, the scene's ambient probe and the environment cube
/// is a finite number; `what` names the first that is not.
bool everythingFinite(test::SkyScene& s, std::string& what) {
    auto finite = [](const vec3& c) {
        return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b);
    };
    for (const vec4& p : s.pixels())
        if (!finite(vec3(p))) return what = "picture", false;
    for (const vec3& c : s.environment().ambientProbe.coefficients)
        if (!finite(c)) return what = "ambient probe", false;
    auto& device = *engine::test::GlTestContext::get().device;
    if (const engine::TexturePtr& cube = s.sky->m_AmbientProbePass->probeColorHandle)
        for (int f = 0; f < 6; ++f)
            for (const vec4& p : device.readPixelsFloat(*cube, 0, f))
                if (!finite(vec3(p))) return what = "environment cube", false;
    return true;
}

TEST(SkyOnGpu, EveryParameterAtTheEndsOfItsRangeKeepsThePictureAndTheProbeFinite) {
    using Sky = PhysicallyBasedSky;
    using Setter = std::function<void(test::SkyScene&)>;
    struct Case {
        const char* name;
        Setter set;
    };
    const engine::Colour black(0, 0, 0, 0), bright(100, 100, 100, 1);
    const float far = 1e6f;  // metres: the open-ended lengths at a thousand kilometres
    const std::vector<Case> cases = {
        {"defaults", [](test::SkyScene&) {}},
        {"model EarthSimple",
         [](test::SkyScene& s) { s.atmosphere.type.value = Sky::PhysicallyBasedSkyModel::EarthSimple; }},
        {"no scattering pass", [](test::SkyScene& s) { s.atmosphere.atmosphericScattering.value = false; }},
        {"air opacity 0",
         [](test::SkyScene& s) {
             s.atmosphere.airDensityR.set(0), s.atmosphere.airDensityG.set(0),
                 s.atmosphere.airDensityB.set(0);
         }},
        {"air opacity 1",
         [](test::SkyScene& s) {
             s.atmosphere.airDensityR.set(1), s.atmosphere.airDensityG.set(1),
                 s.atmosphere.airDensityB.set(1);
         }},
        {"air tint black", [=](test::SkyScene& s) { s.atmosphere.airTint.value = black; }},
        {"air tint bright", [=](test::SkyScene& s) { s.atmosphere.airTint.value = bright; }},
        {"air depth 0", [](test::SkyScene& s) { s.atmosphere.airMaximumAltitude.set(0); }},
        {"air depth far", [=](test::SkyScene& s) { s.atmosphere.airMaximumAltitude.set(far); }},
        {"aerosol opacity 0", [](test::SkyScene& s) { s.atmosphere.aerosolDensity.set(0); }},
        {"aerosol opacity 1", [](test::SkyScene& s) { s.atmosphere.aerosolDensity.set(1); }},
        {"aerosol tint black", [=](test::SkyScene& s) { s.atmosphere.aerosolTint.value = black; }},
        {"aerosol tint bright", [=](test::SkyScene& s) { s.atmosphere.aerosolTint.value = bright; }},
        {"aerosol depth 0", [](test::SkyScene& s) { s.atmosphere.aerosolMaximumAltitude.set(0); }},
        {"aerosol depth far", [=](test::SkyScene& s) { s.atmosphere.aerosolMaximumAltitude.set(far); }},
        {"anisotropy -1", [](test::SkyScene& s) { s.atmosphere.aerosolAnisotropy.set(-1); }},
        {"anisotropy 1", [](test::SkyScene& s) { s.atmosphere.aerosolAnisotropy.set(1); }},
        {"ozone 0", [](test::SkyScene& s) { s.atmosphere.ozoneDensityDimmer.set(0); }},
        {"ozone from the ground, no width",
         [](test::SkyScene& s) {
             s.atmosphere.ozoneMinimumAltitude.set(0), s.atmosphere.ozoneLayerWidth.set(0);
         }},
        {"ozone far up and wide",
         [=](test::SkyScene& s) {
             s.atmosphere.ozoneMinimumAltitude.set(far), s.atmosphere.ozoneLayerWidth.set(far);
         }},
        {"ground black", [=](test::SkyScene& s) { s.atmosphere.groundTint.value = black; }},
        {"ground bright", [=](test::SkyScene& s) { s.atmosphere.groundTint.value = bright; }},
        {"emission multipliers 0",
         [](test::SkyScene& s) {
             s.atmosphere.groundEmissionMultiplier.set(0), s.atmosphere.spaceEmissionMultiplier.set(0);
         }},
        {"emission multipliers large",
         [](test::SkyScene& s) {
             s.atmosphere.groundEmissionMultiplier.set(1e30f),
                 s.atmosphere.spaceEmissionMultiplier.set(1e30f);
         }},
        {"rotations",
         [](test::SkyScene& s) {
             s.atmosphere.planetRotation.value = vec3(1e6f, -720, 90),
             s.atmosphere.spaceRotation.value = vec3(-1e6f, 45, 1e6f);
         }},
        {"saturations and opacity 0",
         [](test::SkyScene& s) {
             s.atmosphere.colorSaturation.set(0), s.atmosphere.alphaSaturation.set(0),
                 s.atmosphere.alphaMultiplier.set(0);
         }},
        {"tints black",
         [=](test::SkyScene& s) {
             s.atmosphere.horizonTint.value = black, s.atmosphere.zenithTint.value = black;
         }},
        {"tints bright",
         [=](test::SkyScene& s) {
             s.atmosphere.horizonTint.value = bright, s.atmosphere.zenithTint.value = bright;
         }},
        {"horizon shift -1", [](test::SkyScene& s) { s.atmosphere.horizonZenithShift.set(-1); }},
        {"horizon shift 1", [](test::SkyScene& s) { s.atmosphere.horizonZenithShift.set(1); }},
        {"exposure 128", [](test::SkyScene& s) { s.atmosphere.exposure.value = 128; }},
        {"exposure 1000", [](test::SkyScene& s) { s.atmosphere.exposure.value = 1000; }},
        {"exposure -1000", [](test::SkyScene& s) { s.atmosphere.exposure.value = -1000; }},
        {"multiplier 0",
         [](test::SkyScene& s) {
             s.atmosphere.skyIntensityMode.value = Sky::SkyIntensityMode::Multiplier,
             s.atmosphere.multiplier.set(0);
         }},
        {"multiplier large",
         [](test::SkyScene& s) {
             s.atmosphere.skyIntensityMode.value = Sky::SkyIntensityMode::Multiplier,
             s.atmosphere.multiplier.set(3e38f);
         }},
        {"lux large over 0",
         [](test::SkyScene& s) {
             s.atmosphere.skyIntensityMode.value = Sky::SkyIntensityMode::Lux,
             s.atmosphere.upperHemisphereLuxValue.set(0), s.atmosphere.desiredLuxValue.value = 3e38f;
         }},
        {"lux negative",
         [](test::SkyScene& s) {
             s.atmosphere.skyIntensityMode.value = Sky::SkyIntensityMode::Lux,
             s.atmosphere.desiredLuxValue.value = -3e38f;
         }},
        {"fog off", [](test::SkyScene& s) { s.fog.enabled.value = false; }},
        {"fog constant black",
         [=](test::SkyScene& s) {
             s.fog.colorMode.value = Fog::FogColorMode::ConstantColor, s.fog.color.value = black;
         }},
        {"fog constant bright",
         [=](test::SkyScene& s) {
             s.fog.colorMode.value = Fog::FogColorMode::ConstantColor, s.fog.color.value = bright;
         }},
        {"fog tint bright", [=](test::SkyScene& s) { s.fog.tint.value = bright; }},
        {"fog distance 0", [](test::SkyScene& s) { s.fog.maxFogDistance.set(0); }},
        {"fog distance far", [=](test::SkyScene& s) { s.fog.maxFogDistance.set(3e38f); }},
        {"mip fog 0 over nothing",
         [](test::SkyScene& s) {
             s.fog.mipFogMaxMip.set(0), s.fog.mipFogNear.set(0), s.fog.mipFogFar.set(0);
         }},
        {"mip fog 1 from far",
         [=](test::SkyScene& s) {
             s.fog.mipFogMaxMip.set(1), s.fog.mipFogNear.set(far), s.fog.mipFogFar.set(0);
         }},
        {"under water far down",
         [=](test::SkyScene& s) { s.fog.underWater.value = true, s.fog.waterHeight.value = -far; }},
        {"under water far up",
         [=](test::SkyScene& s) { s.fog.underWater.value = true, s.fog.waterHeight.value = far; }},
        {"fog base far down", [=](test::SkyScene& s) { s.fog.baseHeight.value = -far; }},
        {"fog base far up",
         [=](test::SkyScene& s) { s.fog.baseHeight.value = far, s.fog.maximumHeight.value = far; }},
        {"fog top far up", [=](test::SkyScene& s) { s.fog.maximumHeight.value = far; }},
        {"fog top far down", [=](test::SkyScene& s) { s.fog.maximumHeight.value = -far; }},
        {"fog thickest", [](test::SkyScene& s) { s.fog.meanFreePath.set(1); }},
        {"fog thinnest", [](test::SkyScene& s) { s.fog.meanFreePath.set(3e38f); }},
        {"static ambient",
         [](test::SkyScene& s) {
             s.visual.skyAmbientMode.value = VisualEnvironment::SkyAmbientMode::Static;
         }},
        {"planet radius 0", [](test::SkyScene& s) { s.visual.planetRadius.set(0); }},
        {"planet radius large", [](test::SkyScene& s) { s.visual.planetRadius.set(1e6f); }},
        {"camera space",
         [](test::SkyScene& s) {
             s.visual.renderingSpace.value = VisualEnvironment::RenderingSpace::Camera;
         }},
        {"planet centre at the camera",
         [](test::SkyScene& s) {
             s.visual.centerMode.value = VisualEnvironment::PlanetMode::Manual,
             s.visual.planetCenter.value = vec3(0);
         }},
        {"planet centre far off",
         [](test::SkyScene& s) {
             s.visual.centerMode.value = VisualEnvironment::PlanetMode::Manual,
             s.visual.planetCenter.value = vec3(1e5f, 1e5f, -1e5f);
         }},
    };
    // On the ground looking down the road, and high above the fog's base looking down on it.
    struct View {
        vec3 position, euler;
    };
    const View views[] = {{{0, 2, 0}, {10, 30, 0}}, {{0, 9000, 0}, {60, 0, 0}}};
    for (const Case& c : cases) {
        test::SkyScene s({24, 16});
        s.sky->m_Precomputation = PhysicallyBasedSkyOrvel::PrecomputationQualityMode::Low;
        s.atmosphere.type.value = Sky::PhysicallyBasedSkyModel::Custom;  // every parameter counts
        s.fog.enabled.value = true;
        c.set(s);
        s.setSun(10.0f, 20.0f);
        for (const View& v : views) {
            s.place(v.position, v.euler);
            renderSteady(s);
            std::string what;
            EXPECT_TRUE(everythingFinite(s, what))
                << c.name << ", camera at " << v.position.y << " m: not a finite number in the " << what;
        }
    }
}

TEST(SkyOnGpu, HeightFogFarBelowTheCameraLeavesTheViewDownAsItIs) {
    // From 9 km up, the 5 km of fog distance end 4 km above a fog that thins out within 50 m.
    test::SkyScene s({24, 16});
    s.setSun(40.0f, 20.0f);
    s.place({0, 9000, 0}, {60, 0, 0});
    auto clear = renderSteady(s);
    s.fog.enabled.value = true;
    auto fogged = renderSteady(s);
    EXPECT_LT(pictureDifference(clear, fogged), 1e-3f);
}

TEST(SkyOnGpu, LargeTablesAreRedrawnOnlyOnChange) {
    test::SkyScene s({16, 16});
    s.setSun(30.0f);
    auto& tables = *s.sky->m_SkyViewLUTPass;
    s.render();
    s.render();
    s.setSun(40.0f);  // the sun moves every frame in a race: no redraw
    s.render();
    EXPECT_EQ(tables.precomputations, 1);
    s.atmosphere.aerosolDensity.value = 0.05f;
    s.render();
    s.render();
    EXPECT_EQ(tables.precomputations, 2);
    s.sky->m_Precomputation = PhysicallyBasedSkyOrvel::PrecomputationQualityMode::Low;
    s.render();
    EXPECT_EQ(tables.precomputations, 3);
    EXPECT_EQ(tables.airSingleScatteringHandle->depth(), 16);
    s.features.useRenderGraph = true;
    s.render();
    EXPECT_EQ(tables.precomputations, 3);
}

/// Reads the renderer's globals right after the environment cube is drawn.
class GlobalsProbe final : public engine::CameraPassSource, public engine::RenderPass {
  public:
    GlobalsProbe() { renderPassEvent = engine::RenderPassEvent(201); }
    void collectPasses(const engine::Camera&, engine::CameraFrame&,
                       std::vector<engine::RenderPass*>& out) override {
        out.push_back(this);
    }
    void execute(engine::RenderContext& context) override {
        const auto& id = engine::ShaderIds::get();
        const auto& g = context.globals().values;
        const engine::CameraFrame& f = context.frame();
        ok = g.getMatrix(id.viewMatrix) == f.view &&
             g.getMatrix(id.inverseViewProjectionMatrix) == f.inverseViewProjection &&
             vec3(g.getVector(id.cameraPosition)) == f.position &&
             g.getVector(id.screenParams) ==
                 vec4(f.size.x, f.size.y, 1.0f + 1.0f / f.size.x, 1.0f + 1.0f / f.size.y) &&
             g.getFloat(engine::PropertyId("_DisableSunDisk"), -1.0f) == 0.0f;
        ran = true;
    }
    bool ok = false, ran = false;
};

/// Mip 0 of a cube's six faces, read back.
struct CubeFaces {
    int n;
    std::array<std::vector<vec4>, 6> texels;

    explicit CubeFaces(const engine::Texture& cube) : n(cube.width()) {
        auto& device = *engine::test::GlTestContext::get().device;
        for (int f = 0; f < 6; ++f)
            texels[std::size_t(f)] = device.readPixelsFloat(cube, 0, f);
    }
    const vec4& at(int f, int x, int y) const { return texels[std::size_t(f)][std::size_t(y * n + x)]; }
    /// Direction through (s, t) of face `f`, 0..1 across it, in the graphics API's cube convention.
    static vec3 direction(int f, float s0, float t0) {
        float sc = 2.0f * s0 - 1.0f, tc = 2.0f * t0 - 1.0f;
        switch (f) {
            case 0:
                return glm::normalize(vec3(1, -tc, -sc));
            case 1:
                return glm::normalize(vec3(-1, -tc, sc));
            case 2:
                return glm::normalize(vec3(sc, 1, tc));
            case 3:
                return glm::normalize(vec3(sc, -1, -tc));
            case 4:
                return glm::normalize(vec3(sc, -tc, 1));
            default:
                return glm::normalize(vec3(-sc, -tc, -1));
        }
    }
    /// The texel that direction `d` falls in.
    const vec4& lookup(const vec3& d) const {
        vec3 a = glm::abs(d);
        int f;
        float sc, tc, ma;
        if (a.x >= a.y && a.x >= a.z) {
            f = d.x > 0 ? 0 : 1, ma = a.x, sc = d.x > 0 ? -d.z : d.z, tc = -d.y;
        } else if (a.y >= a.z) {
            f = d.y > 0 ? 2 : 3, ma = a.y, sc = d.x, tc = d.y > 0 ? d.z : -d.z;
        } else {
            f = d.z > 0 ? 4 : 5, ma = a.z, sc = d.z > 0 ? d.x : -d.x, tc = -d.y;
        }
        int x = std::clamp(int((sc / ma * 0.5f + 0.5f) * float(n)), 0, n - 1);
        int y = std::clamp(int((tc / ma * 0.5f + 0.5f) * float(n)), 0, n - 1);
        return at(f, x, y);
    }
};

TEST(SkyOnGpu, EnvironmentCubePutsTheCameraBackAndItsFacesMeet) {
    for (bool graph : {false, true}) {
        test::SkyScene s({40, 30});
        GlobalsProbe probe;
        s.renderer->addPassSource(probe);
        s.features.useRenderGraph = graph;
        s.setSun(25.0f, 40.0f);
        s.place({5, 3, -7}, {-5, 60, 0});
        renderSteady(s);
        EXPECT_TRUE(probe.ran && probe.ok) << "graph " << graph;
        const engine::TexturePtr& cube = s.sky->m_AmbientProbePass->probeColorHandle;
        ASSERT_TRUE(cube);
        EXPECT_EQ(s.environment().customReflection, cube);
        // Across every edge of every face, the texels on either side show nearly the same sky.
        const CubeFaces faces(*cube);
        const int n = faces.n;
        float worst = 0.0f;
        for (int f = 0; f < 6; ++f)
            for (int i = 0; i < n; ++i)
                for (auto [x, y] :
                     {std::pair{0, i}, std::pair{n - 1, i}, std::pair{i, 0}, std::pair{i, n - 1}}) {
                    vec4 here = faces.at(f, x, y);
                    vec3 d =
                        CubeFaces::direction(f, (float(x) + 0.5f) / float(n), (float(y) + 0.5f) / float(n));
                    // One texel further out lands on the neighbouring face.
                    float sOut = (float(x) + (x == 0 ? -0.5f : x == n - 1 ? 1.5f : 0.5f)) / float(n);
                    float tOut = (float(y) + (y == 0 ? -0.5f : y == n - 1 ? 1.5f : 0.5f)) / float(n);
                    vec4 there = faces.lookup(CubeFaces::direction(f, sOut, tOut));
                    if (std::abs(d.y) < 0.02f) continue;  // the horizon itself is an edge of the picture
                    for (int c = 0; c < 3; ++c)
                        worst = std::max(worst, std::abs(here[c] - there[c]) / std::max(here[c], 1e-4f));
                }
        EXPECT_LT(worst, 0.06f) << "graph " << graph;
    }
}

/// The clouds feature over the scene's sky, drawing one cloud layer with the sky's cube, as the
/// game wires them; returns the clouds' material.
engine::MaterialPtr addClouds(test::SkyScene& s) {
    engine::VolumeManager::global().registerType<VolumetricClouds>();
    auto& clouds = s.features.addFeature<VolumetricCloudsOrvel>();
    clouds.material = createVolumetricCloudsMaterial();
    clouds.globals = &s.renderer->globals();
    s.sky->m_VolumetricCloudsMaterial = clouds.material;
    s.features.recreateFeatures();
    auto& settings = s.profile->add<VolumetricClouds>(true);
    settings.state.overrideWith(true);
    settings.m_CloudPreset.overrideWith(VolumetricClouds::CloudPresets::Cloudy);
    return clouds.material;
}

/// The clouds over each face of the capture, marched at the cube's full resolution as a
/// reference: light (rgb) and transmittance (a), from the clouds' state the last frame left.
std::array<std::vector<vec4>, 6> fullResolutionClouds(test::SkyScene& s, const engine::MaterialPtr& clouds) {
    using Probe = PhysicallyBasedSkyOrvel::AmbientProbePass;
    const int n = Probe::reflectionResolution;
    const engine::ShaderIds& id = engine::ShaderIds::get();
    auto& device = *engine::test::GlTestContext::get().device;
    const engine::mat4 P = engine::deviceProjection(Probe::skyProjectionMatrix(), true);
    // The march adds its light and scales what is there by its transmittance: over black it
    // leaves the light, over white the light plus the transmittance.
    std::array<engine::TexturePtr, 2> over;
    for (auto& t : over)
        t = engine::Texture::create(
            {.name = "face", .format = engine::TextureFormat::RGBA32F, .width = n, .height = n});
    std::array<std::vector<vec4>, 6> faces;
    engine::ShaderGlobals globals = s.renderer->globals();
    for (int f = 0; f < 6; ++f) {
        engine::CommandList list;
        list.setGlobalVector(id.cameraPosition, vec4(0.0f));
        list.setGlobalMatrix(id.viewMatrix, Probe::faceView(f));
        list.setGlobalMatrix(id.inverseViewProjectionMatrix, glm::inverse(P * Probe::faceView(f)));
        for (int b = 0; b < 2; ++b) {
            engine::RenderTargetSetup t =
                engine::RenderTargetSetup::to(over[std::size_t(b)], nullptr, engine::LoadAction::Clear);
            t.clearColour = vec4(float(b));
            list.setRenderTarget(t);
            list.drawFullScreen(clouds, 8);
        }
        device.execute(list, globals);
        auto light = device.readPixelsFloat(*over[0]), lit = device.readPixelsFloat(*over[1]);
        for (std::size_t i = 0; i < light.size(); ++i)
            faces[std::size_t(f)].push_back(vec4(vec3(light[i]), lit[i].r - light[i].r));
    }
    return faces;
}

// The cube's clouds are marched on a quarter of its texels, half its resolution per face, and
// still land on the full-size faces where a march of every texel puts them, with no seam where
// two faces meet: a face's edge shows its own clouds, not what lies beside it in the strip they
// are marched into.
TEST(SkyOnGpu, EnvironmentCubeMarchesItsCloudsOnAQuarterOfTheTexelsAndKeepsThemInPlace) {
    using Probe = PhysicallyBasedSkyOrvel::AmbientProbePass;
    const int n = Probe::reflectionResolution;
    for (bool graph : {false, true}) {
        test::SkyScene s({40, 30});
        const engine::MaterialPtr clouds = addClouds(s);
        s.features.useRenderGraph = graph;
        s.setSun(25.0f, 40.0f);
        s.place({5, 3, -7}, {-5, 60, 0});
        std::vector<glm::ivec4> marches;  // the viewports of the cube's cloud march, one frame
        s.renderer->onSubmit = [&](const engine::CommandList& list) {
            glm::ivec4 viewport{0};
            for (const engine::Command& c : list.commands()) {
                if (const auto* t = std::get_if<engine::cmd::SetRenderTarget>(&c))
                    viewport = glm::ivec4(0, 0, t->target.size());
                else if (const auto* v = std::get_if<engine::cmd::SetViewport>(&c))
                    viewport = v->rect;
                else if (const auto* d = std::get_if<engine::cmd::DrawFullScreen>(&c);
                         d && d->material == clouds && d->pass == 8)
                    marches.push_back(viewport);
            }
        };
        s.render();  // the first frame installs the sky as the scene's skybox
        marches.clear();
        s.render();
        ASSERT_EQ(marches.size(), 6u) << "graph " << graph;
        for (const glm::ivec4& v : marches)
            EXPECT_EQ(glm::ivec2(v.z, v.w), glm::ivec2(n / 2)) << "graph " << graph;

        ASSERT_TRUE(s.sky->m_AmbientProbePass->captureColorHandle);
        const CubeFaces captured(*s.sky->m_AmbientProbePass->captureColorHandle);
        const CubeFaces sky(*s.sky->m_AmbientProbePass->skyColorHandle);
        const auto clouded = fullResolutionClouds(s, clouds);
        auto want = [&](int f, int x, int y) {
            const vec4& c = clouded[std::size_t(f)][std::size_t(y * n + x)];
            return vec3(sky.at(f, x, y)) * c.a + vec3(c);
        };
        auto got = [&](int f, int x, int y) { return vec3(captured.at(f, x, y)); };
        auto apart = [](const vec3& a, const vec3& b) {
            return double(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0;
        };
        // Differences are told as fractions of the cube's mean brightness.
        double brightness = 0.0, cover = 0.0, edgeError = 0.0, innerError = 0.0;
        int edgeTexels = 0;
        for (int f = 0; f < 6; ++f)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    const vec3 w = want(f, x, y);
                    brightness += (w.r + w.g + w.b) / 3.0;
                    cover += 1.0 - clouded[std::size_t(f)][std::size_t(y * n + x)].a;
                    const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
                    (edge ? edgeError : innerError) += apart(got(f, x, y), w);
                    edgeTexels += edge ? 1 : 0;
                }
        const int texels = 6 * n * n;
        brightness /= texels;
        EXPECT_GT(cover / texels, 0.1) << "the cube shows clouds, graph " << graph;

        // The means over blocks of 8 x 8 texels match the full march's: its single texels hold
        // its own aliasing toward the horizon, where a texel's rays part by kilometres in the
        // layer, which half the resolution samples otherwise. Missing the sky behind the clouds
        // or the clouds themselves makes 0.3 and more.
        double blocks = 0.0;
        for (int f = 0; f < 6; ++f)
            for (int by = 0; by < n; by += 8)
                for (int bx = 0; bx < n; bx += 8) {
                    vec3 a(0.0f), b(0.0f);
                    for (int y = by; y < by + 8; ++y)
                        for (int x = bx; x < bx + 8; ++x)
                            a += got(f, x, y), b += want(f, x, y);
                    blocks += apart(a, b) / 64.0;
                }
        EXPECT_LT(blocks / (texels / 64) / brightness, 0.22) << "graph " << graph;

        // A face's outermost texels are as near the full march as its inner ones are, and step
        // to the next texel inward and to the neighbouring face's texel no further than texels
        // as far apart inside the faces do: an edge that lets in what lies beside its face in the
        // strip stands out.
        edgeError /= edgeTexels;
        innerError /= texels - edgeTexels;
        EXPECT_LT(edgeError, 1.15 * innerError) << "graph " << graph;
        double outward = 0.0, inward = 0.0, insideByOne = 0.0, insideByTwo = 0.0;
        int edges = 0, insides = 0;
        for (int f = 0; f < 6; ++f)
            for (int i = 0; i < n; ++i) {
                for (auto [x, y, dx, dy] : {std::array{0, i, 1, 0}, std::array{n - 1, i, -1, 0},
                                            std::array{i, 0, 0, 1}, std::array{i, n - 1, 0, -1}}) {
                    const float s0 = (float(x) + 0.5f) / float(n), t0 = (float(y) + 0.5f) / float(n);
                    if (std::abs(CubeFaces::direction(f, s0, t0).y) < 0.02f)
                        continue;  // the horizon itself is an edge of the picture
                    // One texel further out: the neighbouring face's outermost texel.
                    const vec3 out =
                        CubeFaces::direction(f, s0 - float(dx) / float(n), t0 - float(dy) / float(n));
                    outward += apart(got(f, x, y), vec3(captured.lookup(out)));
                    inward += apart(got(f, x, y), got(f, x + dx, y + dy));
                    ++edges;
                }
                for (int j = 1; j + 2 < n - 1; ++j) {
                    insideByOne +=
                        apart(got(f, j, i), got(f, j + 1, i)) + apart(got(f, i, j), got(f, i, j + 1));
                    insideByTwo +=
                        apart(got(f, j, i), got(f, j + 2, i)) + apart(got(f, i, j), got(f, i, j + 2));
                    insides += 2;
                }
            }
        outward /= edges, inward /= edges, insideByOne /= insides, insideByTwo /= insides;
        // Upsampled, the outermost texel and the next inward part by a quarter of a strip texel,
        // texels further in by half of one; the faces' outermost texels by one, as do texels two
        // apart inside a face.
        EXPECT_LT(inward, 0.8 * insideByOne) << "graph " << graph;
        EXPECT_LT(outward, 1.2 * insideByTwo) << "graph " << graph;
    }
}

}  // namespace
}  // namespace Korvath
