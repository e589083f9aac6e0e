/*
 * Holds the fixed table of quality looks and keeps the active scene in step with the world's
 * chosen level. The constructor publishes the level names and hooks the update into the input
 * stage of the frame. Each update compares the wanted level with the one applied last and with a
 * mark kept in the scene itself, and only a difference sends the look on to the renderer, the
 * cameras, the atmosphere and then the listeners.
 */
#include "content/look/quality_levels.h"

#include "content/look/atmosphere.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace content {

namespace {

std::array<QualityLook, kQualityLevelCount> makeLevels() {
    std::array<QualityLook, kQualityLevelCount> l;
    l[0].name = "Very Low";
    l[0].shadows = false;
    l[0].blobShadows = true;
    // Simpler meshes take over nearer the camera on the lower levels, later on the higher ones.
    l[0].lodBias = 0.75f;
    l[1].name = "Low";
    l[1].shadowResolution = 1024;
    l[1].shadowDistance = 60.0f;
    l[2].name = "Medium";
    l[2].shadowResolution = 2048;
    l[2].shadowDistance = 80.0f;
    l[2].lodBias = 1.25f;
    l[2].physicallyBasedSky = true;
    l[2].heightFog = true;
    l[2].skyLitReflections = true;
    l[2].cloudDownsample = 4;
    l[2].temporalAntiAliasing = true;
    l[2].temporalQuality = engine::TaaQuality::High;
    // The copy has to come before this level's own settings. A change to Medium also reaches High
    // and Ultra unless they override it: Ultra keeps High's cloudDownsample of 2.
    l[3] = l[2];
    l[3].name = "High";
    l[3].cloudDownsample = 2;
    l[3].lodBias = 1.5f;
    l[3].cloudShadows = true;
    l[3].screenSpaceReflections = true;
    l[3].temporalQuality = engine::TaaQuality::VeryHigh;
    l[4] = l[3];
    l[4].name = "Ultra";
    l[4].shadowResolution = 4096;
    l[4].shadowDistance = 120.0f;
    l[4].lodBias = 2.0f;
    l[4].skyHighTables = true;
    l[4].microErosion = true;
    l[4].bestReflections = true;
    return l;
}

/// The level last applied to a scene; a new scene starts with none.
struct AppliedQuality {
    explicit AppliedQuality(engine::Scene&) {}
    // Matches no clamped level, so a fresh scene gets the look applied at its first update.
    int level = -1;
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
    // The hook keeps this pointer, so the object must stay alive for as long as the world can run
    // it.
    world.addStageHook(engine::FrameStage::Input, [this] { update(); });
}

// A new listener is not called at once; it first hears the next change of level or scene.
void GameQuality::addListener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

const QualityLook& GameQuality::current() const {
    // Before the first update applied_ is -1, so the world's own level is used, clamped to the
    // table.
    const int level = std::clamp(applied_ < 0 ? world_.quality().level : applied_, 0, kQualityLevelCount - 1);
    return qualityLevels()[static_cast<std::size_t>(level)];
}

bool GameQuality::update() {
    const int wanted = std::clamp(world_.quality().level, 0, kQualityLevelCount - 1);
    engine::Scene& scene = world_.activeScene();
    AppliedQuality& mark = scene.extension<AppliedQuality>();
    // Both tests are needed. If scene B was marked 2 and the level became 3 while scene A was
    // active, returning to B finds applied_ already at 3, and only the mark shows that B is
    // behind.
    if (wanted == applied_ && mark.level == wanted) return false;
    // Both records are set before applying, so a listener that asks for the current look gets the
    // new one.
    applied_ = wanted;
    mark.level = wanted;
    apply(qualityLevels()[static_cast<std::size_t>(wanted)], scene);
    return true;
}

void GameQuality::apply(const QualityLook& look, engine::Scene& scene) {
    if (auto* renderer = world_.service<engine::Renderer>()) {
        // The engine's table applies the shadows, blob shadows and render scale; the game only
        // fills it, and applies it now so that this frame's components see the level.
        if (renderer->quality.levels.size() != qualityLevels().size())
            renderer->quality.levels.assign(qualityLevels().begin(), qualityLevels().end());
        renderer->quality.update(world_, *renderer);
    }
    for (engine::Camera* camera : scene.findAll<engine::Camera>())
        if (camera->cameraType == engine::CameraType::Game && !camera->plainRenderer) {
            camera->antiAliasing =
                look.temporalAntiAliasing ? engine::AntiAliasing::Taa : engine::AntiAliasing::None;
            // Written only with temporal anti-aliasing on; the lower levels leave the camera's
            // earlier quality value in place.
            if (look.temporalAntiAliasing) camera->taaQuality = look.temporalQuality;
        }
    applyAtmosphere(look, scene, world_.service<engine::FeatureRenderer>());
    for (const Listener& listener : listeners_)
        listener(look, scene);
}

}  // namespace content
