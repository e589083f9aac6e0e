#include "frontend/load_settings.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/post_settings.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_environment.h"
#include "engine/render/volume.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/world.h"
#include "frontend/saved_values.h"
#include "race/race_manager.h"
#include "rendering/reflections/screen_space_reflection.h"

#include <algorithm>

namespace Korvath {

void Load_Settings::start() {
    if (auto* probe = world().find<engine::ReflectionProbe>()) reflectionIntensityDefault = probe->intensity;
    const engine::Preferences* prefs = savedSettings(world(), "Load_Settings");
    if (!prefs) return;
    if (prefs->getInt(Keys::RenderTrees) == 0) hideTrees();
    Update_MusicVolume(savedFinite(*prefs, Keys::Music));
    if (auto* race = world().find<Race_Manager>())
        race->showLocalPosition = prefs->getInt(Keys::ShowLocalPosition) == 1;
    Set_QualityLevel(prefs->getInt(Keys::QualityLevel));

    // Values other than 0 and 1 leave each effect as its profile has it.
    const auto apply = [&](std::string_view key, void (Load_Settings::*set)(bool)) {
        const int value = prefs->getInt(key);
        if (value == 0) (this->*set)(false);
        if (value == 1) (this->*set)(true);
    };
    apply(Keys::MotionBlur, &Load_Settings::Set_MotionBlur);
    apply(Keys::DepthOfField, &Load_Settings::Set_DepthOfField);
    apply(Keys::Ssr, &Load_Settings::Set_SSR);
}

void Load_Settings::hideTrees() {
    // Trees are off on a new install; the list holds only filler the tracks look furnished without.
    for (const auto& tree : trees) {
        if (engine::Object* o = tree.get()) {
            o->setActive(false);
        } else {
            return;  // a missing entry ends the list; those already hidden stay hidden
        }
    }
}

void Load_Settings::Set_QualityLevel(int level) {
    engine::Quality& quality = world().quality();
    const int top = quality.names.empty() ? level : static_cast<int>(quality.names.size()) - 1;
    quality.level = std::clamp(level, 0, std::max(top, 0));
    if (!skyBox) return;

    const engine::Preferences* prefs = world().service<engine::Preferences>();
    const int stored = prefs ? prefs->getInt(Keys::QualityLevel) : level;
    auto& environment = scene().extension<engine::RenderEnvironment>();
    engine::ReflectionProbe* probe = world().find<engine::ReflectionProbe>();
    if (stored == 0 || stored == 1) {
        environment.skybox = skyBox;
        environment.fog = true;
        if (probe) probe->intensity = reflectionIntensityLow;
    } else {
        environment.fog = false;
        if (probe) probe->intensity = reflectionIntensityDefault;
    }
    if (!probe) engine::logError("{}: the scene has no reflection probe", object().name());
    setAntiAliasing(level);
}

void Load_Settings::setAntiAliasing(int level) {
    if (level < 0 || level > 4) return;
    const engine::AntiAliasing mode = level <= 1 ? engine::AntiAliasing::None : engine::AntiAliasing::Taa;
    // The two lowest levels leave the temporal quality as it was, for a later switch back.
    for (engine::Camera* camera : world().activeScene().findAll<engine::Camera>()) {
        camera->antiAliasing = mode;
        if (level == 2) camera->taaQuality = engine::TaaQuality::High;
        if (level >= 3) camera->taaQuality = engine::TaaQuality::VeryHigh;
    }
}

template <typename T>
void Load_Settings::setOverride(bool enabled, const char* what) {
    // The first volume whose profile holds the override, hidden ones included: a race keeps the
    // reflections' switch on its atmosphere, whose object the lowest quality levels hide, and a
    // choice made there must hold when a higher level shows it again.
    T* settings = nullptr;
    for (engine::Object* root : scene().roots()) {
        for (engine::Volume* volume : root->getComponentsInChildren<engine::Volume>(true)) {
            if (volume->profile) settings = volume->profile->get<T>();
            if (settings) break;
        }
        if (settings) break;
    }
    if (!settings) {
        engine::logError("{}: the scene's first settings volume has no {} override", object().name(), what);
        return;
    }
    settings->active = enabled;
}

void Load_Settings::Set_MotionBlur(bool enabled) {
    setOverride<engine::MotionBlur>(enabled, "motion blur");
}

void Load_Settings::Set_DepthOfField(bool enabled) {
    setOverride<engine::DepthOfField>(enabled, "depth of field");
}

void Load_Settings::Set_SSR(bool enabled) {
    setOverride<ScreenSpaceReflection>(enabled, "screen-space reflection");
}

void Load_Settings::Update_MusicVolume(float volume) {
    if (engine::AudioSource* source = music.get()) {
        source->volume = std::clamp(volume, 0.0f, 1.0f);
    } else {
        engine::logError("{}: required reference 'music' is not set", object().name());
    }
}

}  // namespace Korvath
