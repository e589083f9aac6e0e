#include "content/look/atmosphere.h"

#include "content/look/quality_levels.h"
#include "engine/core/log.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/render/post_settings.h"
#include "engine/render/render_environment.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "rendering/clouds/cloud_shaders.h"
#include "rendering/clouds/volumetric_clouds_orvel.h"
#include "rendering/reflections/reflection_shader.h"
#include "rendering/reflections/screen_space_reflection.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"
#include "rendering/sky/fog.h"
#include "rendering/sky/physically_based_sky.h"
#include "rendering/sky/physically_based_sky_orvel.h"
#include "rendering/sky/visual_environment.h"

#include <algorithm>
#include <cmath>

namespace content {

using Korvath::ScreenSpaceReflection;
using Korvath::VolumetricClouds;
using CloudPresets = VolumetricClouds::CloudPresets;

namespace {

/// One scene's atmosphere: its settings, the volume made from them, and what the lower levels
/// keep (the painted sky and the painted sky's sun).
struct SceneAtmosphere {
    explicit SceneAtmosphere(engine::Scene&) {}
    bool added = false;
    AtmosphereSettings settings;
    std::shared_ptr<engine::VolumeProfile> profile;
    engine::Ref<engine::Volume> volume;
    engine::MaterialPtr paintedSky;
    // The painted sky's ambient light, which the physically based sky's probe replaces while it
    // is on and which comes back with the painted sky.
    engine::SphericalHarmonicsL2 paintedAmbient;
    float paintedAmbientIntensity = 1.0f;
    engine::quat paintedSun{1, 0, 0, 0};
    engine::quat themeSun{1, 0, 0, 0};
};

template <typename T>
T* findFeature(const engine::FeatureRenderer& features) {
    for (const auto& f : features.features())
        if (auto* t = dynamic_cast<T*>(f.get())) return t;
    return nullptr;
}

/// The sun light's rotation for an elevation and azimuth in degrees (it shines along its forward).
engine::quat sunRotation(float elevation, float azimuth) {
    return engine::eulerToQuat(engine::vec3(elevation, azimuth + 180.0f, 0.0f));
}

void fillProfile(engine::VolumeProfile& profile, const AtmosphereSettings& settings) {
    const TrackEnvironment& e = settings.environment;
    auto& visual = profile.add<Korvath::VisualEnvironment>(true);
    visual.skyType.overrideWith(int(Korvath::VisualEnvironment::SkyType::PhysicallyBased));
    profile.add<Korvath::PhysicallyBasedSky>(true);

    auto& fog = profile.add<Korvath::Fog>(true);
    // The theme's exponential density is per metre; the height fog wants the distance at which
    // light falls to 1/e, at its base.
    fog.meanFreePath.overrideWith(1.0f / std::max(e.fogDensity, 1e-5f));
    // Mist lies deep over the land; otherwise the haze hugs the ground.
    fog.maximumHeight.overrideWith(e.weather == "mist" ? 150.0f : 60.0f);
    fog.colorMode.overrideWith(Korvath::Fog::FogColorMode::SkyColor);
    const engine::Colour c = e.fogColour.linear();
    const float brightest = std::max({c.r, c.g, c.b, 1e-3f});
    fog.tint.overrideWith(engine::Colour(c.r / brightest, c.g / brightest, c.b / brightest, 1.0f));

    auto& clouds = profile.add<VolumetricClouds>(true);
    clouds.m_CloudPreset.overrideWith(cloudPresetFor(e.weather, e.cloudCover));
    clouds.globalSpeed.overrideWith(e.windSpeed * 3.6f);  // m/s to km/h
    // The wind blows away from the sun's side, so the clouds drift across the view of the sunset.
    clouds.globalOrientation.overrideWith(std::fmod(e.sunAzimuth + 180.0f, 360.0f));
    // Under a cloud the open sky still lights the ground: the shadow takes under half of the sun,
    // so shaded grass and tarmac keep their colour instead of going black, and the thin veil that
    // even sparse cloud casts does not dim a whole sunny track.
    clouds.shadowOpacity.overrideWith(0.45f);
    // Three steps toward the sun, not two: the light's path through a billow is sampled finely
    // enough that fair-weather cumulus keep soft lit bodies rather than dark blotches, and the
    // trace costs no more, since dense clouds end their march sooner.
    clouds.numLightSteps.overrideWith(3);

    // Its value follows the quality level: see switchVolume.
    profile.add<engine::ColourAdjustments>(true).postExposure.overrideWith(0.0f);

    // Hits near the screen's border fade into the environment cube's reflection over the outer
    // tenth of the half-screen, instead of ending in a hard seam where the rays leave it.
    if (settings.reflections) profile.add<ScreenSpaceReflection>(true).edgeFade.overrideWith(0.1f);
}

}  // namespace

AtmosphereFeatures AtmosphereFeatures::install(engine::FeatureRenderer& features,
                                               engine::ShaderGlobals& globals) {
    auto& volumes = engine::VolumeManager::global();
    volumes.registerType<Korvath::PhysicallyBasedSky>();
    volumes.registerType<Korvath::VisualEnvironment>();
    volumes.registerType<Korvath::Fog>();
    volumes.registerType<VolumetricClouds>();
    volumes.registerType<ScreenSpaceReflection>();
    AtmosphereFeatures set;
    set.sky = &features.addFeature<Korvath::PhysicallyBasedSkyOrvel>();
    set.clouds = &features.addFeature<Korvath::VolumetricCloudsOrvel>();
    set.reflections = &features.addFeature<Korvath::ScreenSpaceReflectionOrvel>();
    set.clouds->material = Korvath::createVolumetricCloudsMaterial();
    set.clouds->globals = &globals;
    // One material for both: the sky's environment cube draws the same cloud layer.
    set.sky->m_VolumetricCloudsMaterial = set.clouds->material;
    set.reflections->material = Korvath::createReflectionMaterial();
    set.sky->setActive(false);
    set.clouds->setActive(false);
    set.reflections->setActive(false);
    return set;
}

AtmosphereFeatures AtmosphereFeatures::find(const engine::FeatureRenderer& features) {
    AtmosphereFeatures set;
    set.sky = findFeature<Korvath::PhysicallyBasedSkyOrvel>(features);
    set.clouds = findFeature<Korvath::VolumetricCloudsOrvel>(features);
    set.reflections = findFeature<Korvath::ScreenSpaceReflectionOrvel>(features);
    return set;
}

CloudPresets cloudPresetFor(const std::string& weather, float cloudCover) {
    if (weather == "storm") return CloudPresets::Stormy;
    if (weather == "rain" || weather == "snow")
        return cloudCover < 0.5f ? CloudPresets::Cloudy : CloudPresets::Overcast;
    if (weather == "mist") return CloudPresets::Overcast;
    if (weather == "cloudy") return cloudCover < 0.75f ? CloudPresets::Cloudy : CloudPresets::Overcast;
    return cloudCover < 0.35f ? CloudPresets::Sparse : CloudPresets::Cloudy;
}

AtmosphereSettings atmosphereFor(const TrackTheme& theme) {
    AtmosphereSettings s;
    s.environment = theme.environment;
    return s;
}

AtmosphereSettings garageAtmosphere() {
    // The showroom's own sun: 38 degrees up, from the south-south-west of its doors.
    AtmosphereSettings s;
    s.environment.timeOfDay = "afternoon";
    s.environment.weather = "clear";
    s.environment.sunElevation = 38.0f;
    s.environment.sunAzimuth = 30.0f;
    s.environment.cloudCover = 0.3f;
    s.environment.fogDensity = 0.0004f;
    s.environment.windSpeed = 2.0f;
    s.reflections = false;
    s.cloudShadows = false;
    s.skyLightShare = 0.2f;
    return s;
}

float lowSunStops(float sunElevation) {
    constexpr float kMostStops = 2.0f;
    const Korvath::PhysicallyBasedSky air;
    const float e = glm::radians(std::max(sunElevation, 0.5f));
    const engine::vec3 above{0.0f, Korvath::PhysicallyBasedSky::GetPlanetaryRadius() + 2.0f, 0.0f};
    const engine::vec3 sun = air.EvaluateSunColorAttenuation(above, {0.0f, std::sin(e), std::cos(e)}, false);
    const float luminance = glm::dot(sun, engine::vec3(0.2126f, 0.7152f, 0.0722f));
    return std::clamp(-std::log2(std::max(luminance, 1e-3f)), 0.0f, kMostStops);
}

float skyLitAmbientIntensity(const TrackEnvironment& environment, const engine::vec3& sunColour,
                             const engine::SphericalHarmonicsL2& painted, float paintedIntensity) {
    const Korvath::PhysicallyBasedSky air;
    const float e = glm::radians(environment.sunElevation), a = glm::radians(environment.sunAzimuth);
    const engine::vec3 toSun{std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
    const engine::vec3 above{0.0f, Korvath::PhysicallyBasedSky::GetPlanetaryRadius() + 2.0f, 0.0f};
    // The sun as the sky's set-up pass hands it to the probe: dimmed by the air it crosses.
    const engine::vec3 sun = air.EvaluateSunColorAttenuation(above, toSun, false) * sunColour;
    // What the probe gives a surface facing up: the sky's radiance over the upper hemisphere,
    // weighted by the cosine (irradiance over pi), on a grid of equal solid angles.
    constexpr int kRings = 6, kSectors = 12;
    engine::vec3 up(0.0f);
    for (int r = 0; r < kRings; ++r)
        for (int k = 0; k < kSectors; ++k) {
            const float y = (float(r) + 0.5f) / kRings;  // uniform in height: equal solid angles
            const float phi = 2.0f * engine::kPi * (float(k) + 0.5f) / kSectors;
            const float s = std::sqrt(1.0f - y * y);
            engine::vec3 colour, opacity;
            air.RenderSky(toSun, sun, {s * std::cos(phi), y, s * std::sin(phi)}, colour, opacity);
            up += colour * y;
        }
    up *= 2.0f / float(kRings * kSectors);
    constexpr engine::vec3 kLuma{0.2126f, 0.7152f, 0.0722f};
    const float sky = glm::dot(up, kLuma);
    const float wanted = glm::dot(painted.evaluate({0.0f, 1.0f, 0.0f}), kLuma) * paintedIntensity;
    if (!(sky > 1e-6f) || !(wanted > 0.0f)) return paintedIntensity;
    return wanted / sky;
}

float cloudLayerStops(CloudPresets preset) {
    // A thick layer takes much of the sun and its own underside is dark; half a stop under an
    // overcast and a whole one under storm clouds bring the road back to a daylight exposure.
    switch (preset) {
        case CloudPresets::Overcast:
            return 0.5f;
        case CloudPresets::Stormy:
            return 1.0f;
        default:
            return 0.0f;
    }
}

void addAtmosphere(engine::Scene& scene, const AtmosphereSettings& settings) {
    SceneAtmosphere& a = scene.extension<SceneAtmosphere>();
    if (a.added) {
        engine::logWarning("the scene '{}' already has its atmosphere", scene.name());
        return;
    }
    a.added = true;
    a.settings = settings;
    a.profile = std::make_shared<engine::VolumeProfile>();
    fillProfile(*a.profile, settings);
    engine::Object& o = scene.createObject("Atmosphere Volume");
    engine::Volume& volume = o.addComponent<engine::Volume>();
    volume.profile = a.profile;
    a.volume = volume;
    o.setActive(false);  // the quality level turns it on with the features
    const auto& env = scene.extension<engine::RenderEnvironment>();
    a.paintedAmbient = env.ambientProbe;
    a.paintedAmbientIntensity = env.ambientIntensity;
    if (engine::Light* sun = env.sun.get()) a.paintedSun = sun->transform().rotation();
    a.themeSun = sunRotation(settings.environment.sunElevation, settings.environment.sunAzimuth);
}

bool hasAtmosphere(engine::Scene& scene) {
    return scene.extension<SceneAtmosphere>().added;
}

engine::Volume* atmosphereVolume(engine::Scene& scene) {
    return scene.extension<SceneAtmosphere>().volume.get();
}

namespace {

void switchFeatures(const QualityLook& look, bool atmosphere, engine::RenderEnvironment& env,
                    const SceneAtmosphere& a, engine::FeatureRenderer& features) {
    AtmosphereFeatures set = AtmosphereFeatures::find(features);
    if (!set.installed()) return;
    using Sky = Korvath::PhysicallyBasedSkyOrvel;
    set.sky->environment = &env;
    set.sky->m_FallbackSkyMaterial = a.paintedSky;
    set.sky->m_Precomputation =
        look.skyHighTables ? Sky::PrecomputationQualityMode::High : Sky::PrecomputationQualityMode::Low;
    if (look.cloudDownsample > 0) set.clouds->ResolutionScale(1.0f / float(look.cloudDownsample));
    set.reflections->setDownSampling(look.bestReflections
                                         ? Korvath::ScreenSpaceReflectionOrvel::Resolution::Full
                                         : Korvath::ScreenSpaceReflectionOrvel::Resolution::Half);
    const bool sky = atmosphere && look.physicallyBasedSky;
    const bool clouds = sky && look.cloudDownsample > 0;
    const bool reflections = atmosphere && look.screenSpaceReflections;
    const bool changed = set.sky->isActive() != sky || set.clouds->isActive() != clouds ||
                         set.reflections->isActive() != reflections;
    set.sky->setActive(sky);
    set.clouds->setActive(clouds);
    set.reflections->setActive(reflections);
    // The sky's tables and targets follow what is active at creation.
    if (changed) features.recreateFeatures();
}

void switchVolume(const QualityLook& look, SceneAtmosphere& a) {
    engine::Volume* volume = a.volume.get();
    if (!volume) return;
    volume->object().setActive(look.physicallyBasedSky || look.screenSpaceReflections);
    engine::VolumeProfile& p = *a.profile;
    auto& visual = *p.get<Korvath::VisualEnvironment>();
    visual.skyAmbientMode.overrideWith(look.skyLitReflections
                                           ? Korvath::VisualEnvironment::SkyAmbientMode::Dynamic
                                           : Korvath::VisualEnvironment::SkyAmbientMode::Static);
    p.get<Korvath::Fog>()->enabled.overrideWith(look.physicallyBasedSky && look.heightFog);
    p.get<engine::ColourAdjustments>()->postExposure.overrideWith(
        look.physicallyBasedSky ? lowSunStops(a.settings.environment.sunElevation) +
                                      cloudLayerStops(cloudPresetFor(a.settings.environment.weather,
                                                                     a.settings.environment.cloudCover))
                                : 0.0f);
    auto& clouds = *p.get<VolumetricClouds>();
    clouds.state.overrideWith(look.physicallyBasedSky && look.cloudDownsample > 0);
    clouds.shadows.overrideWith(look.cloudShadows && a.settings.cloudShadows);
    clouds.microErosion.overrideWith(look.microErosion);
    if (auto* ssr = p.get<ScreenSpaceReflection>()) {
        ssr->state.overrideWith(look.screenSpaceReflections ? ScreenSpaceReflection::State::Enabled
                                                            : ScreenSpaceReflection::State::Disabled);
        ssr->quality.overrideWith(look.bestReflections ? ScreenSpaceReflection::Quality::High
                                                       : ScreenSpaceReflection::Quality::Medium);
    }
}

}  // namespace

void applyAtmosphere(const QualityLook& look, engine::Scene& scene, engine::FeatureRenderer* features) {
    auto& env = scene.extension<engine::RenderEnvironment>();
    SceneAtmosphere& a = scene.extension<SceneAtmosphere>();
    if (!a.paintedSky) a.paintedSky = env.skybox;
    if (features) switchFeatures(look, a.added && a.paintedSky, env, a, *features);
    if (!a.added) return;
    switchVolume(look, a);
    const bool sky = look.physicallyBasedSky && features && AtmosphereFeatures::find(*features).installed();
    engine::Light* sun = env.sun.get();
    if (sun) sun->transform().setRotation(sky ? a.themeSun : a.paintedSun);
    env.ambientIntensity =
        sky && sun
            ? a.settings.skyLightShare * skyLitAmbientIntensity(a.settings.environment, sun->finalColour(),
                                                                a.paintedAmbient, a.paintedAmbientIntensity)
            : a.paintedAmbientIntensity;
    if (!sky) {
        // Back to the painted sky: its ambient light (the physically based sky's probe stays in
        // the scene after it stops), the built-in fog and the scene's own reflections.
        env.ambientProbe = a.paintedAmbient;
        env.skybox = a.paintedSky;
        env.customReflection = nullptr;
        env.defaultReflectionMode = engine::DefaultReflectionMode::Skybox;
    }
    env.fog = sky && look.heightFog ? false : env.fogDensity > 0.0f;
}

}  // namespace content
