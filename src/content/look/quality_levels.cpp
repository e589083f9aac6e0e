#include "content/look/quality_levels.h"

#include "content/look/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "rendering/sky/fog.h"
#include "rendering/sky/physically_based_sky.h"
#include "rendering/sky/physically_based_sky_orvel.h"
#include "rendering/sky/visual_environment.h"

#include <algorithm>

namespace content {

namespace {

std::array<QualityLook, kQualityLevelCount> makeLevels() {
    std::array<QualityLook, kQualityLevelCount> l;
    l[0].name = "Very Low";
    l[0].sunShadows = false;
    l[0].blobShadows = true;
    l[1].name = "Low";
    l[1].shadowResolution = 1024;
    l[1].shadowDistance = 60.0f;
    l[2].name = "Medium";
    l[2].shadowResolution = 2048;
    l[2].shadowDistance = 80.0f;
    l[2].physicallyBasedSky = true;
    l[2].heightFog = true;
    l[2].skyLitReflections = true;
    l[2].cloudDownsample = 4;
    l[2].temporalAntiAliasing = true;
    l[3] = l[2];
    l[3].name = "High";
    l[3].cloudDownsample = 2;
    l[3].cloudShadows = true;
    l[3].screenSpaceReflections = true;
    l[4] = l[3];
    l[4].name = "Ultra";
    l[4].shadowResolution = 4096;
    l[4].shadowDistance = 120.0f;
    l[4].skyHighTables = true;
    l[4].microErosion = true;
    return l;
}

/// The level last applied to a scene; a new scene starts with none.
struct AppliedQuality {
    explicit AppliedQuality(engine::Scene&) {}
    int level = -1;
    engine::MaterialPtr paintedSky;  // the scene's own skybox, restored when the sky feature goes
    std::shared_ptr<engine::VolumeProfile> skyProfile;
    engine::Object* skyVolume = nullptr;
};

}  // namespace

const std::array<QualityLook, kQualityLevelCount>& qualityLevels() {
    static const std::array<QualityLook, kQualityLevelCount> levels = makeLevels();
    return levels;
}

GameQuality::GameQuality(engine::World& world) : world_(world) {
    world.quality().names.clear();
    for (const QualityLook& look : qualityLevels())
        world.quality().names.push_back(look.name);
    world.provide(this);
    world.addStageHook(engine::FrameStage::Input, [this] { update(); });
}

void GameQuality::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

const QualityLook& GameQuality::current() const {
    const int level = std::clamp(applied_ < 0 ? world_.quality().level : applied_, 0, kQualityLevelCount - 1);
    return qualityLevels()[static_cast<std::size_t>(level)];
}

bool GameQuality::update() {
    const int wanted = std::clamp(world_.quality().level, 0, kQualityLevelCount - 1);
    engine::Scene& scene = world_.activeScene();
    AppliedQuality& mark = scene.extension<AppliedQuality>();
    if (wanted == applied_ && mark.level == wanted) return false;
    applied_ = wanted;
    mark.level = wanted;
    apply(qualityLevels()[static_cast<std::size_t>(wanted)], scene);
    return true;
}

void GameQuality::apply(const QualityLook& look, engine::Scene& scene) {
    if (auto* renderer = world_.service<engine::Renderer>()) {
        renderer->shadows.enabled = look.sunShadows;
        renderer->shadows.resolution = look.shadowResolution;
        renderer->shadows.distance = look.shadowDistance;
    }
    for (engine::Light* light : scene.findAll<engine::Light>())
        if (light->type == engine::LightType::Directional && light->shadows != engine::LightShadows::None)
            light->shadows = look.softShadows ? engine::LightShadows::Soft : engine::LightShadows::Hard;
    for (engine::Camera* camera : scene.findAll<engine::Camera>())
        if (camera->cameraType == engine::CameraType::Game && !camera->plainRenderer)
            camera->antiAliasing =
                look.temporalAntiAliasing ? engine::AntiAliasing::Taa : engine::AntiAliasing::None;
    for (CarBlobShadow* blob : scene.findAll<CarBlobShadow>())
        blob->setShown(look.blobShadows);
    applySky(look, scene);
    for (const Listener& listener : listeners_)
        listener(look, scene);
}

void GameQuality::applySky(const QualityLook& look, engine::Scene& scene) {
    auto* features = world_.service<engine::FeatureRenderer>();
    auto& env = scene.extension<engine::RenderEnvironment>();
    AppliedQuality& mark = scene.extension<AppliedQuality>();
    if (!mark.paintedSky) mark.paintedSky = env.skybox;
    if (!features || !mark.paintedSky) return;
    if (look.physicallyBasedSky && !sky_) {
        auto& volumes = engine::VolumeManager::global();
        volumes.registerType<Korvath::PhysicallyBasedSky>();
        volumes.registerType<Korvath::VisualEnvironment>();
        volumes.registerType<Korvath::Fog>();
        sky_ = &features->addFeature<Korvath::PhysicallyBasedSkyOrvel>();
    }
    if (!sky_) return;
    sky_->environment = &env;
    sky_->m_FallbackSkyMaterial = mark.paintedSky;
    sky_->m_Precomputation = look.skyHighTables
                                 ? Korvath::PhysicallyBasedSkyOrvel::PrecomputationQualityMode::High
                                 : Korvath::PhysicallyBasedSkyOrvel::PrecomputationQualityMode::Low;
    if (look.physicallyBasedSky && !mark.skyVolume) {
        mark.skyProfile = std::make_shared<engine::VolumeProfile>();
        auto& visual = mark.skyProfile->add<Korvath::VisualEnvironment>(true);
        visual.skyType.value = int(Korvath::VisualEnvironment::SkyType::PhysicallyBased);
        visual.skyAmbientMode.value = look.skyLitReflections
                                          ? Korvath::VisualEnvironment::SkyAmbientMode::Dynamic
                                          : Korvath::VisualEnvironment::SkyAmbientMode::Static;
        mark.skyProfile->add<Korvath::PhysicallyBasedSky>(true);
        auto& fog = mark.skyProfile->add<Korvath::Fog>(true);
        fog.enabled.value = look.heightFog;
        mark.skyVolume = &scene.createObject("Sky Volume");
        mark.skyVolume->addComponent<engine::Volume>().profile = mark.skyProfile;
    }
    if (mark.skyVolume) mark.skyVolume->setActive(look.physicallyBasedSky);
    const bool wasActive = sky_->isActive();
    sky_->setActive(look.physicallyBasedSky);
    if (wasActive != sky_->isActive()) features->recreateFeatures();
    if (!look.physicallyBasedSky) {
        // Back to the painted sky: the built-in fog and the scene's own reflections.
        env.skybox = mark.paintedSky;
        env.customReflection = nullptr;
        env.defaultReflectionMode = engine::DefaultReflectionMode::Skybox;
    }
    env.fog = !look.heightFog || !look.physicallyBasedSky ? env.fogDensity > 0.0f : false;
}

}  // namespace content
