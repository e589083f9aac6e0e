/*
 * Checks that the quality level and the track theme together decide which sky, clouds,
 * reflections, fog and exposure a scene gets, without a graphics device. AtmosphereWorld installs
 * the three render features, hands them to the world, creates the GameQuality and loads a small
 * track scene whose painted sky has a sun and ambient light of its own. A test then picks a level
 * with at(), which also runs a frame, and reads the results from the features, the volume's
 * profile and the scene's RenderEnvironment. Switching back matters as much as switching on, so
 * several tests return to a painted level.
 */
#include "content/look/atmosphere.h"
#include "content/look/quality_levels.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/render/post_settings.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"
#include "rendering/reflections/screen_space_reflection.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"
#include "rendering/sky/fog.h"
#include "rendering/sky/physically_based_sky_orvel.h"

#include <gtest/gtest.h>

namespace content {
namespace {

using Korvath::ScreenSpaceReflection;
using Korvath::VolumetricClouds;
using CloudPresets = VolumetricClouds::CloudPresets;

/// A stormy, windy track theme unlike the defaults in every field the atmosphere reads.
TrackTheme stormTheme() {
    // The tests below repeat results worked out from these numbers, such as the sun's 24 degrees,
    // a fog path of 500 m and a cloud speed of 36 km/h. Changing a value here means changing them
    // as well.
    TrackTheme t;
    t.environment.weather = "storm";
    t.environment.cloudCover = 0.95f;
    t.environment.sunElevation = 24.0f;
    t.environment.sunAzimuth = 210.0f;
    t.environment.fogDensity = 0.002f;
    t.environment.windSpeed = 10.0f;
    return t;
}

/// The runtime's wiring without a device: the renderer, its features with the atmosphere set
/// installed before the post effects, the game's quality, and a track scene with a painted sky.
struct AtmosphereWorld {
    engine::World world;
    engine::Renderer renderer{nullptr};
    engine::FeatureRenderer features;
    AtmosphereFeatures set;
    std::unique_ptr<GameQuality> quality;
    // Pitched down by 10 degrees, well apart from the theme's 24, so a test can tell from the
    // sun's direction which sky is in charge.
    engine::quat paintedSun = engine::eulerToQuat(engine::vec3(10.0f, 40.0f, 0.0f));
    engine::SphericalHarmonicsL2 paintedAmbient = [] {
        engine::SphericalHarmonicsL2 sh;
        sh.addAmbientLight({0.4f, 0.45f, 0.5f});
        return sh;
    }();

    explicit AtmosphereWorld(bool withAtmosphere = true) {
        // The features are installed and provided, along with the renderer, before GameQuality is
        // created on the world, and the scene is loaded last.
        set = AtmosphereFeatures::install(features, renderer.globals());
        world.provide(&renderer);
        world.provide(&features);
        quality = std::make_unique<GameQuality>(world);
        world.registerScene("Track",
                            {nullptr, [this, withAtmosphere](engine::Scene& s, std::shared_ptr<void>) {
                                 s.createObject("Camera").addComponent<engine::Camera>();
                                 auto& env = s.extension<engine::RenderEnvironment>();
                                 env.skybox = engine::Material::create(nullptr, "Painted Sky");
                                 env.ambientProbe = paintedAmbient;
                                 env.ambientIntensity = 1.3f;
                                 engine::Object& sun = s.createObject("Sun");
                                 sun.transform().setRotation(paintedSun);
                                 env.sun = sun.addComponent<engine::Light>();
                                 // Comes after the painted sky, ambient light and sun are in
                                 // place, since those are the values a painted level has to show
                                 // again later.
                                 if (withAtmosphere) addAtmosphere(s, atmosphereFor(stormTheme()));
                             }});
        world.loadScene("Track");
        world.frame(1.0f / 60.0f);
    }
    void at(int level) {
        world.quality().level = level;
        world.frame(1.0f / 60.0f);
    }
    engine::Scene& scene() { return world.activeScene(); }
    // Needs a scene with an atmosphere: without one atmosphereVolume returns null, and this would
    // dereference it. The volume is still found while its object is inactive, which the painted
    // levels rely on.
    engine::Object& volumeObject() { return atmosphereVolume(scene())->object(); }
    engine::VolumeProfile& profile() { return *volumeObject().getComponent<engine::Volume>()->profile; }
};

TEST(LookAtmosphere, TheFeaturesAreInstalledOnceInDrawingOrder) {
    AtmosphereWorld w;
    const auto& list = w.features.features();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].get(), w.set.sky);
    EXPECT_EQ(list[1].get(), w.set.clouds);
    EXPECT_EQ(list[2].get(), w.set.reflections);
    // The sky and the clouds share one material, so a change to the clouds shows in both.
    EXPECT_EQ(w.set.sky->m_VolumetricCloudsMaterial, w.set.clouds->material) << "the cube draws other clouds";
    EXPECT_EQ(w.set.clouds->globals, &w.renderer.globals());
    AtmosphereFeatures found = AtmosphereFeatures::find(w.features);
    EXPECT_EQ(found.sky, w.set.sky);
    EXPECT_EQ(found.reflections, w.set.reflections);
}

TEST(LookAtmosphere, TheQualityLevelSwitchesTheFeaturesAndTheSceneVolume) {
    struct Case {
        int level;
        bool sky, clouds, reflections;
        float cloudScale;
    };
    AtmosphereWorld w;
    // The order is part of the test. It climbs from 1 to 4, drops straight to 0, jumps back to 3
    // and ends at 1, so state left over from an earlier level is caught. The cloud scale is
    // compared only where clouds are on; in the other rows it has no effect.
    for (const Case& c : {Case{1, false, false, false, 0.5f}, Case{2, true, true, false, 0.25f},
                          Case{3, true, true, true, 0.5f}, Case{4, true, true, true, 0.5f},
                          Case{0, false, false, false, 0.5f}, Case{3, true, true, true, 0.5f},
                          Case{1, false, false, false, 0.5f}}) {
        SCOPED_TRACE(c.level);
        w.at(c.level);
        EXPECT_EQ(w.set.sky->isActive(), c.sky);
        EXPECT_EQ(w.set.clouds->isActive(), c.clouds);
        EXPECT_EQ(w.set.reflections->isActive(), c.reflections);
        if (c.clouds) {
            EXPECT_FLOAT_EQ(w.set.clouds->ResolutionScale(), c.cloudScale);
        }
        EXPECT_EQ(w.volumeObject().activeSelf(), c.sky);
        const auto& look = qualityLevels()[static_cast<std::size_t>(c.level)];
        // Compared at the painted levels too, so these settings have to be written even while the
        // volume's object is inactive.
        EXPECT_EQ(w.profile().get<VolumetricClouds>()->shadows.value, look.cloudShadows);
        EXPECT_EQ(w.profile().get<VolumetricClouds>()->microErosion.value, look.microErosion);
        EXPECT_EQ(
            w.profile().get<ScreenSpaceReflection>()->state.value == ScreenSpaceReflection::State::Enabled,
            c.reflections);
        auto& env = w.scene().extension<engine::RenderEnvironment>();
        EXPECT_EQ(env.fog, !c.sky) << "the built-in fog gives way to the height fog";
        // The painted sky has its own sun; the physically based one takes the theme's.
        const engine::vec3 sunForward = env.sun->transform().forward();
        // The light points down from the sun, so its forward y is minus the sine of the elevation:
        // at 24 degrees y is about -0.407, and asin(0.407) gives 24 back.
        const float elevation = glm::degrees(std::asin(-sunForward.y));
        EXPECT_NEAR(elevation, c.sky ? 24.0f : 10.0f, 0.1f);
    }
}

TEST(LookAtmosphere, TheVolumeFollowsTheTrackTheme) {
    AtmosphereWorld w;
    w.at(3);
    engine::VolumeProfile& p = w.profile();
    EXPECT_EQ(p.get<VolumetricClouds>()->m_CloudPreset.value, CloudPresets::Stormy);
    EXPECT_FLOAT_EQ(p.get<VolumetricClouds>()->globalSpeed.value, 36.0f) << "10 m/s is 36 km/h";
    EXPECT_FLOAT_EQ(p.get<Korvath::Fog>()->meanFreePath.value, 500.0f) << "1 / 0.002 per metre";
    // Pins the component's own default, so the 3 expected next is known to be the game's choice
    // and not inherited.
    EXPECT_EQ(VolumetricClouds().numLightSteps.value, 2);
    EXPECT_EQ(p.get<VolumetricClouds>()->numLightSteps.value, 3)
        << "the game's clouds take a third light step";
    EXPECT_TRUE(p.get<Korvath::Fog>()->enabled.value);

    struct Weather {
        const char* weather;
        float cover;
        CloudPresets preset;
    };
    // Cover decides only for some kinds of weather: "clear" goes from Sparse to Cloudy between 0.1
    // and 0.5, and "cloudy" reaches Overcast between 0.6 and 0.9. A storm is Stormy even at 0.2,
    // and mist is Overcast at 0.3.
    for (const Weather& c :
         {Weather{"clear", 0.1f, CloudPresets::Sparse}, Weather{"clear", 0.5f, CloudPresets::Cloudy},
          Weather{"cloudy", 0.6f, CloudPresets::Cloudy}, Weather{"cloudy", 0.9f, CloudPresets::Overcast},
          Weather{"mist", 0.3f, CloudPresets::Overcast}, Weather{"rain", 0.8f, CloudPresets::Overcast},
          Weather{"storm", 0.2f, CloudPresets::Stormy}, Weather{"snow", 0.9f, CloudPresets::Overcast}})
        EXPECT_EQ(cloudPresetFor(c.weather, c.cover), c.preset) << c.weather << " " << c.cover;
}

TEST(LookAtmosphere, ALowSunOpensTheExposureUpToTwoStops) {
    // Starts below zero so that the first elevation passes with no stops at all. The list runs
    // from high to low, so each result may equal the one before it but not fall under it, even
    // with the sun below the horizon.
    float last = -1.0f;
    for (float elevation : {70.0f, 40.0f, 20.0f, 10.0f, 5.0f, 1.0f, -3.0f}) {
        const float stops = lowSunStops(elevation);
        EXPECT_GE(stops, last) << elevation << " degrees";
        EXPECT_LE(stops, 2.0f) << elevation << " degrees";
        last = stops;
    }
    EXPECT_LT(lowSunStops(70.0f), 0.3f) << "a high sun needs next to nothing";
    EXPECT_GT(lowSunStops(5.0f), lowSunStops(20.0f) + 0.5f);

    // The physically based levels take it; the painted sky's do not.
    AtmosphereWorld w;
    for (int level : {1, 2, 4}) {
        w.at(level);
        // The storm's thick layer opens it further.
        const float want = qualityLevels()[static_cast<std::size_t>(level)].physicallyBasedSky
                               ? lowSunStops(24.0f) + cloudLayerStops(CloudPresets::Stormy)
                               : 0.0f;
        EXPECT_FLOAT_EQ(w.profile().get<engine::ColourAdjustments>()->postExposure.value, want) << level;
    }
}

// The physically based sky's pass installs its own probe every frame, and it stays in the scene
// when the sky goes off: back at a painted level, the painted sky's light must come back, or the
// scene is lit by a probe that no longer matches its sky.
TEST(LookAtmosphere, ThePaintedSkysAmbientLightComesBackWithIt) {
    AtmosphereWorld w;
    auto& env = w.scene().extension<engine::RenderEnvironment>();
    w.at(3);
    // The sky model's probe is far dimmer than its drawn sky: the intensity makes up for it.
    EXPECT_GT(env.ambientIntensity, 1.3f);
    // No device means no sky pass runs here, so the test overwrites the probe by hand. The exact
    // comparison after the switch shows that the painted probe is put back whole.
    env.ambientProbe = engine::SphericalHarmonicsL2{};  // as the sky's pass leaves it
    w.at(1);
    EXPECT_EQ(env.ambientProbe, w.paintedAmbient);
    EXPECT_FLOAT_EQ(env.ambientIntensity, 1.3f);
}

TEST(LookAtmosphere, AScreenWithoutAnAtmosphereKeepsItsOwnSkyAtEveryLevel) {
    // Level 4 turns on all three features in a scene with an atmosphere, so here only the lack of
    // one can keep them off.
    AtmosphereWorld w(false);
    w.at(4);
    EXPECT_FALSE(w.set.sky->isActive());
    EXPECT_FALSE(w.set.clouds->isActive());
    EXPECT_FALSE(w.set.reflections->isActive());
    EXPECT_FALSE(hasAtmosphere(w.scene()));
    EXPECT_EQ(atmosphereVolume(w.scene()), nullptr);
}

}  // namespace
}  // namespace content
