/*
 * Checks the clouds' numbers and decisions without drawing a picture. The plain tests call
 * presets, curves, planet geometry and shadow region helpers directly; the fixture tests put the
 * feature in a feature renderer beside a scene volume. There, queued collects the passes for a
 * camera type, and the material test calls UpdateClouds after that and reads the values back from
 * the feature's material. renderingDebugUiOpen is static and outlives a test, so whoever turns it
 * on must turn it off again.
 */
#include "engine/render/feature_renderer.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "rendering/clouds/cloud_ids.h"
#include "rendering/clouds/cloud_shaders.h"
#include "rendering/clouds/volumetric_clouds.h"
#include "rendering/clouds/volumetric_clouds_ambient_pass.h"
#include "rendering/clouds/volumetric_clouds_pass.h"
#include "rendering/clouds/volumetric_clouds_shadows_pass.h"

#include <gtest/gtest.h>

namespace Korvath {
namespace {

using Pass = VolumetricCloudsOrvel::VolumetricCloudsPass;
using engine::mat4;
using engine::vec2;
using engine::vec3;
using engine::vec4;

TEST(CloudSettings, PresetsWriteTheirValuesWithAndWithoutMicroErosion) {
    VolumetricClouds v;
    // The override flag of state starts set, yet the component is inactive: the flag says nothing
    // about the value.
    EXPECT_FALSE(v.IsActive());
    EXPECT_TRUE(v.state.overrideState);
    v.ApplyCurrentCloudPreset();  // Cloudy over the defaults changes nothing
    EXPECT_FLOAT_EQ(v.shapeFactor.value, 0.9f);
    EXPECT_FLOAT_EQ(v.erosionScale.value, 107.0f);
    // Micro erosion is on before Stormy is applied, so the values expected below are those for
    // that case.
    v.microErosion.value = true;
    v.cloudPreset(VolumetricClouds::CloudPresets::Stormy);
    EXPECT_FLOAT_EQ(v.shapeFactor.value, 0.825f);
    EXPECT_FLOAT_EQ(v.erosionFactor.value, 0.9f);
    EXPECT_FLOAT_EQ(v.erosionScale.value, 75.0f);
    EXPECT_FLOAT_EQ(v.microErosionFactor.value, 0.6f);
    EXPECT_FLOAT_EQ(v.altitudeRange.value, 5000.0f);
    EXPECT_EQ(v.densityCurve.value, VolumetricClouds::s_StormyDensityCurve);
    // A preset writes values only and leaves the override flags alone.
    EXPECT_FALSE(v.shapeFactor.overrideState);
    v.shapeFactor.value = 0.1f;
    // Custom has no values of its own, so the hand-set 0.1 survives.
    v.cloudPreset(VolumetricClouds::CloudPresets::Custom);
    EXPECT_FLOAT_EQ(v.shapeFactor.value, 0.1f);
    // set clamps to the parameter's range: 8 steps become 24 and 50 m becomes 100 m.
    v.numPrimarySteps.set(8);
    v.altitudeRange.set(50.0f);
    EXPECT_EQ(v.numPrimarySteps.value, 24);
    EXPECT_FLOAT_EQ(v.altitudeRange.value, 100.0f);
}

TEST(CloudSettings, CurvesJoinKeysSmoothly) {
    const KeyframeCurve& c = VolumetricClouds::s_CloudyDensityCurve;
    EXPECT_FLOAT_EQ(c.evaluate(0.15f), 1.0f);
    // A time before the first key takes that key's value; the curve is not extrapolated.
    EXPECT_FLOAT_EQ(c.evaluate(-1.0f), 0.0f);
    EXPECT_NEAR(c.evaluate(0.075f), 0.5f, 1e-5f);  // zero tangents: the midpoint is halfway
    EXPECT_NEAR(c.evaluate(0.575f), 0.55f, 1e-5f);
}

TEST(CloudGeometry, PlanetRadiusNearPlaneAndSphere) {
    EXPECT_FLOAT_EQ(Pass::planetRadius(0.0f), 6378100.0f);
    // The argument runs from 0 to 1, where 1 shrinks the radius to 0.025 x 6378100 = 159452.5 m; 3
    // counts as 1 and -0.2 as 0.
    EXPECT_NEAR(Pass::planetRadius(1.0f), 0.025f * 6378100.0f, 1.0f);
    EXPECT_FLOAT_EQ(Pass::planetRadius(3.0f), Pass::planetRadius(1.0f));
    EXPECT_FLOAT_EQ(Pass::planetRadius(-0.2f), 6378100.0f);
    // The cloud shell reaches from 1200 m to 3200 m above the ground. From 0 m the base is 1200 m
    // away, 2000 m is inside and gives 0, and 4000 m is 800 m above the top. Floats near 6.4
    // million are 0.5 m apart, hence the tolerance.
    const float R = 6378100.0f, base = R + 1200.0f, top = base + 2000.0f;
    struct Case {
        float height, nearPlane;
    };
    for (Case c : {Case{0.0f, 1200.0f}, Case{2000.0f, 0.0f}, Case{4000.0f, 800.0f}})
        EXPECT_NEAR(Pass::GetCloudNearPlane(0, c.height + R, 0, base, top), c.nearPlane, 0.5f) << c.height;
    EXPECT_EQ(Pass::IntersectSphere(1.0f, 0.0f, 2.0f, 0.5f), vec2(-1.0f));
}

struct FeatureFixture : ::testing::Test {
    engine::World world;
    engine::FeatureRenderer renderer;  // the global volume manager, which scene volumes join
    engine::ShaderGlobals globals;
    VolumetricCloudsOrvel* clouds = nullptr;
    VolumetricClouds* settings = nullptr;
    // Kept across calls: queued changes only cameraType, so a field such as nearClip that a test
    // sets stays set.
    engine::CameraFrame frame;
    void SetUp() override {
        registerCloudShaders();
        clouds = &renderer.addFeature<VolumetricCloudsOrvel>();
        clouds->material =
            engine::Material::create(engine::Shader::find(VolumetricCloudsOrvel::k_ShaderName));
        clouds->globals = &globals;
        renderer.recreateFeatures();
        auto profile = std::make_shared<engine::VolumeProfile>();
        settings = &profile->add<VolumetricClouds>();
        world.activeScene().createObject("Volume").addComponent<engine::Volume>().profile = profile;
    }
    std::vector<std::string> queued(engine::CameraType type) {
        frame.cameraType = type;
        std::vector<engine::RenderPass*> out;
        renderer.collect(frame, out);
        std::vector<std::string> names;
        for (auto* p : renderer.queuedPasses())
            names.push_back(p->profilingSampler.name());
        return names;
    }
};

TEST_F(FeatureFixture, QueuesPassesByCameraAndSwitchesTheKeyword) {
    using V = std::vector<std::string>;
    const engine::PropertyId keyword = CloudIds::get().volumetricClouds;
    EXPECT_EQ(queued(engine::CameraType::Game), V{});
    EXPECT_FALSE(globals.isKeywordEnabled(keyword));

    settings->state.overrideWith(true);
    settings->shadows.overrideWith(true);
    // In the order they run: the march ahead of the opaques, the composite after them.
    const V all{"Volumetric Clouds Shadows", "Volumetric Clouds Ambient Probe", "Trace Volumetric Clouds",
                "Volumetric Clouds"};
    EXPECT_EQ(queued(engine::CameraType::Game), all);
    EXPECT_TRUE(globals.isKeywordEnabled(keyword));
    EXPECT_EQ(queued(engine::CameraType::Preview), V{});
    EXPECT_TRUE(globals.isKeywordEnabled(keyword));  // on even for cameras turned away
    EXPECT_EQ(queued(engine::CameraType::Reflection), V{});
    // Reflection cameras need the feature's own flag, and even then go without the ambient probe
    // pass.
    clouds->reflectionProbe = true;
    EXPECT_EQ(queued(engine::CameraType::Reflection),
              (V{"Volumetric Clouds Shadows", "Trace Volumetric Clouds", "Volumetric Clouds"}));
    // Static mode drops the ambient probe pass for game cameras too.
    clouds->ambientProbe = VolumetricCloudsOrvel::CloudsAmbientMode::Static;
    EXPECT_EQ(queued(engine::CameraType::Game),
              (V{"Volumetric Clouds Shadows", "Trace Volumetric Clouds", "Volumetric Clouds"}));

    VolumetricCloudsOrvel::renderingDebugUiOpen = true;
    EXPECT_EQ(queued(engine::CameraType::Game), V{});
    EXPECT_FALSE(globals.isKeywordEnabled(keyword));
    VolumetricCloudsOrvel::renderingDebugUiOpen = false;
}

TEST_F(FeatureFixture, MaterialStateFollowsSettingsWindAndCurves) {
    settings->state.overrideWith(true);
    // 36 km/h is 10 m/s, so one second of clock moves the wind by 10 m; the direction is -x, hence
    // -10 below.
    settings->globalSpeed.overrideWith(36.0f);
    queued(engine::CameraType::Game);
    Pass& pass = *clouds->volumetricCloudsPass;
    // Static so that the lambda can read it without a capture; the test moves time by assigning to
    // it.
    static float now = 0.0f;
    pass.clock = [](const engine::CameraFrame&) { return now; };
    pass.resetWindOnStart = false;
    frame.nearClip = 0.3f;
    pass.UpdateClouds(nullptr, frame);  // first update: no wind yet
    pass.UpdateClouds(nullptr, frame);  // same clock: none either
    EXPECT_EQ(pass.windVector, vec2(0.0f));
    now = 1.0f;
    pass.UpdateClouds(nullptr, frame);
    EXPECT_NEAR(pass.windVector.x, -10.0f, 1e-3f);
    EXPECT_NEAR(pass.windVector.y, 0.0f, 1e-4f);

    const CloudIds& id = CloudIds::get();
    const engine::Material& m = *clouds->material;
    EXPECT_EQ(m.getVector(id.windDirection), vec4(-1, 0, 0, 0));
    EXPECT_FLOAT_EQ(m.getFloat(id.densityMultiplier), 2.0f * 0.4f * 0.4f);
    EXPECT_FLOAT_EQ(m.getFloat(id.fadeInStart), 400.0f);  // automatic: 0.2 x 2000 m
    EXPECT_FLOAT_EQ(m.getFloat(id.fadeInDistance), 600.0f);
    EXPECT_NEAR(m.getFloat(id.cloudNearPlane), 1200.0f, 0.5f);  // metres at planet scale in floats
    EXPECT_TRUE(pass.denoiseClouds);
    EXPECT_FALSE(m.isKeywordEnabled(id.lowResolution));
    // The curve table: density zero at both ends, the curves sampled between.
    EXPECT_EQ(pass.customLutColorArray[0].r, 0.0f);
    EXPECT_EQ(pass.customLutColorArray[63].r, 0.0f);
    // The index is int(9.45 + 0.5) = 9, and 9 / 63 is about 0.143, a little short of the peak at
    // 0.15; the curve is about 0.993 there, within the tolerance.
    EXPECT_NEAR(pass.customLutColorArray[std::size_t(0.15f * 63.0f + 0.5f)].r, 1.0f, 0.02f);
    EXPECT_EQ(m.getTexture(id.cloudCurveTexture), pass.customLutPresetMap);

    pass.upscaleMode = VolumetricCloudsOrvel::CloudsUpscaleMode::Bilateral;
    // A factor of 0.005 is above zero yet small enough to turn denoising off.
    settings->temporalAccumulationFactor.overrideWith(0.005f);
    queued(engine::CameraType::Game);
    pass.UpdateClouds(nullptr, frame);
    EXPECT_TRUE(m.isKeywordEnabled(id.lowResolution));
    EXPECT_FALSE(pass.denoiseClouds);
}

TEST(CloudShadows, RegionAndCookieFormat) {
    using S = VolumetricCloudsOrvel::VolumetricCloudsShadowsPass;
    EXPECT_EQ(S::GetLightCookieShaderFormat(engine::TextureFormat::R16F), S::LightCookieShaderFormat::Red);
    EXPECT_EQ(S::GetLightCookieShaderFormat(engine::TextureFormat::R11G11B10F),
              S::LightCookieShaderFormat::RGB);
    EXPECT_EQ(S::GetLightCookieShaderFormat(engine::TextureFormat::RGBA8), S::LightCookieShaderFormat::RGB);

    // Vertical field of view 60 degrees, shadow distance 8000 m, far plane farther: each corner
    // reaches 8000 / cos 30 degrees, about 9237.6 m, both ways from the camera.
    engine::World world;
    engine::Object& o = world.activeScene().createObject("Sun");
    auto& light = o.addComponent<engine::Light>();
    engine::Camera& cam = world.activeScene().createObject("Camera").addComponent<engine::Camera>();
    cam.fieldOfView = 60.0f;
    engine::CameraFrame f;
    f.camera = &cam;
    f.farClip = 20000.0f;
    // A square view has equal horizontal and vertical angles: a corner points along (0.577, 0.577,
    // 1), whose unit x is 0.447, so the region is about 2 x 9237.6 x 0.447 = 8262 m wide.
    f.size = {100, 100};
    std::array<vec3, 4> corners;
    S::Region r = S::ComputeRegion(light, f, 8000.0f, corners);
    vec3 e = glm::normalize(corners[0]);
    float extent = 2.0f * 9237.6f * std::abs(e.x);
    EXPECT_NEAR(glm::length(r.right - r.origin), extent, 1.0f);
    // The cookie maps the camera to the centre of the region.
    mat4 m = S::WorldToLight(light, r, vec3(0.0f));
    // Centre means x = y = 0; the depth component is dropped and not checked.
    EXPECT_NEAR(glm::length(vec2(m * vec4(0, 0, 0, 1))), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace Korvath
