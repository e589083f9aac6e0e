/*
 * Shows the saved settings in the menu's controls, stores each change and passes it on to whatever
 * uses it. start() fills the controls without notifying, so opening the menu does not run the
 * change handlers. Sliders and dropdowns are handled at once, and quality, music and effect
 * changes go to the scene's Load_Settings after they are stored. The four toggles save from
 * routines that wait for the end of the frame. The frame counter and the shadow projector read
 * their own settings from the same store.
 */
#include "frontend/settings_menu.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "frontend/load_settings.h"
#include "frontend/saved_values.h"
#include "race/car_position.h"
#include "race/race_manager.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace Korvath {
namespace {

void showValue(engine::UiText* label, float value) {
    if (label) label->text = fmt::format("{}", value);
}

}  // namespace

// Callers store the choice before asking for the applier, so a scene without one logs an error but
// still keeps the setting.
Load_Settings* SettingsMenu::applier() const {
    Load_Settings* found = world().find<Load_Settings>();
    if (!found) engine::logError("{}: the scene has no settings applier", object().name());
    return found;
}

void SettingsMenu::start() {
    const engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    if (!prefs) return;
    if (auto* s = AccelSensibility.get()) {
        s->setValueWithoutNotify(savedFinite(*prefs, Keys::AccelSensibility));
        // The label takes the slider's own value, not the stored one, so the two agree even if the
        // slider adjusts what it is given.
        showValue(AccelSensibilityInfo.get(), s->value());
    }
    const auto dropdown = [&](const engine::Ref<engine::Dropdown>& d, std::string_view key) {
        if (auto* control = d.get()) control->setValueWithoutNotify(prefs->getInt(key));
    };
    dropdown(controlType, Keys::ControlType);
    dropdown(QualityLevel, Keys::QualityLevel);
    dropdown(MotionBlur, Keys::MotionBlur);
    dropdown(DepthOfField, Keys::DepthOfField);
    dropdown(SSR, Keys::Ssr);
    if (auto* s = musicVolume.get()) {
        s->setValueWithoutNotify(savedFinite(*prefs, Keys::Music));
        showValue(musicVolumeInfo.get(), s->value());
    }
    const auto toggle = [](const engine::Ref<engine::Toggle>& t, bool on) {
        if (auto* control = t.get()) control->setIsOnWithoutNotify(on);
    };
    toggle(localPosition, prefs->getInt(Keys::ShowLocalPosition) == 1);
    toggle(SidePosition, prefs->getInt(Keys::ShowPositionUI) == 1);
    // This key holds kYes3 for on, unlike the other three toggles, which use 1;
    // Toggle_RenderTrees_Save writes the same value.
    toggle(renderTrees, prefs->getInt(Keys::RenderTrees) == Keys::kYes3);
    toggle(fpsCounter, prefs->getInt(Keys::ShowFps) == 1);
    showSsrRow();
}

void SettingsMenu::showSsrRow() {
    const auto* quality = QualityLevel.get();
    // Level 3 shows the row and level 2 hides it. The level comes from the dropdown, so that
    // control must be filled before this runs. Hiding the row leaves the stored reflection choice
    // untouched.
    if (auto* row = SSR.get(); row && quality) row->object().setActive(quality->value() > 2);
}

void SettingsMenu::Accelometer_Sensibility() {
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    auto* slider = AccelSensibility.get();
    if (!prefs || !slider) return;
    prefs->setFloat(Keys::AccelSensibility, slider->value());
    showValue(AccelSensibilityInfo.get(), slider->value());
}

void SettingsMenu::Music_Volume() {
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    auto* slider = musicVolume.get();
    if (!prefs || !slider) return;
    prefs->setFloat(Keys::Music, slider->value());
    showValue(musicVolumeInfo.get(), slider->value());
    if (Load_Settings* apply = applier()) apply->Update_MusicVolume(slider->value());
}

void SettingsMenu::Set_ControlType() {
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    auto* dropdown = controlType.get();
    if (!prefs || !dropdown) return;
    const int option = dropdown->value();
    // An option outside 0 to 2 is ignored and the earlier scheme stays stored.
    if (option >= 0 && option <= 2) prefs->setInt(Keys::ControlType, option);
}

void SettingsMenu::Select_QualityLevel() {
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    auto* dropdown = QualityLevel.get();
    if (!prefs || !dropdown) return;
    // Must be stored before the applier runs: Set_QualityLevel takes the engine level from its
    // argument but decides fog, skybox and probe intensity from the stored value.
    prefs->setInt(Keys::QualityLevel, dropdown->value());
    showSsrRow();
    if (Load_Settings* apply = applier()) apply->Set_QualityLevel(prefs->getInt(Keys::QualityLevel));
}

// Shared by the three effect dropdowns; `set` is the Load_Settings method that switches the
// effect.
void SettingsMenu::storeEffect(engine::Dropdown* control, std::string_view key,
                               void (Load_Settings::*set)(bool)) {
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    if (!prefs || !control) return;
    prefs->setInt(key, control->value());
    const int stored = prefs->getInt(key);
    // Other options are stored but not applied, matching Load_Settings::start(), which leaves the
    // effect as its profile has it. Picking option 2 therefore changes nothing in the running
    // scene.
    if (stored != 0 && stored != 1) return;
    if (Load_Settings* apply = applier()) (apply->*set)(stored == 1);
}

void SettingsMenu::Set_MotionBlur() {
    storeEffect(MotionBlur.get(), Keys::MotionBlur, &Load_Settings::Set_MotionBlur);
}

void SettingsMenu::Set_DepthOfField() {
    storeEffect(DepthOfField.get(), Keys::DepthOfField, &Load_Settings::Set_DepthOfField);
}

void SettingsMenu::Set_SSR() {
    storeEffect(SSR.get(), Keys::Ssr, &Load_Settings::Set_SSR);
}

void SettingsMenu::Toggle_LocalPosition() {
    startRoutine(Toggle_LocalPosition_Save());
}
void SettingsMenu::Toggle_SidePosition() {
    startRoutine(Toggle_SidePosition_Save());
}
void SettingsMenu::Toggle_RenderTrees() {
    startRoutine(Toggle_RenderTrees_Save());
}
void SettingsMenu::Toggle_FPSCounter() {
    startRoutine(Toggle_FPSCounter_Save());
}

engine::Routine SettingsMenu::Toggle_LocalPosition_Save() {
    // The store and the toggle are looked up after the wait, so nothing fetched in an earlier part
    // of the frame is used here. The other three save routines follow the same order.
    co_await engine::endOfFrame();
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    auto* toggle = localPosition.get();
    if (!prefs || !toggle) co_return;
    prefs->setInt(Keys::ShowLocalPosition, toggle->isOn() ? 1 : 0);
    const bool show = prefs->getInt(Keys::ShowLocalPosition) == 1;
    for (Car_Position* car : world().findAll<Car_Position>())
        car->displayPosition = show;
}

engine::Routine SettingsMenu::Toggle_SidePosition_Save() {
    co_await engine::endOfFrame();
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    auto* toggle = SidePosition.get();
    if (!prefs || !toggle) co_return;
    prefs->setInt(Keys::ShowPositionUI, toggle->isOn() ? 1 : 0);
    // Outside a race there is no Race_Manager, and the choice is only stored.
    if (auto* race = world().find<Race_Manager>())
        if (engine::Object* panel = race->positionUI.get())
            panel->setActive(prefs->getInt(Keys::ShowPositionUI) == 1);
}

// Only stores the choice: the trees in the current scene stay as they are, and Load_Settings reads
// the key when it next starts.
engine::Routine SettingsMenu::Toggle_RenderTrees_Save() {
    co_await engine::endOfFrame();
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    auto* toggle = renderTrees.get();
    if (!prefs || !toggle) co_return;
    prefs->setInt(Keys::RenderTrees, toggle->isOn() ? Keys::kYes3 : 0);
}

engine::Routine SettingsMenu::Toggle_FPSCounter_Save() {
    co_await engine::endOfFrame();
    engine::Preferences* prefs = savedSettings(world(), "SettingsMenu");
    auto* toggle = fpsCounter.get();
    if (!prefs || !toggle) co_return;
    prefs->setInt(Keys::ShowFps, toggle->isOn() ? 1 : 0);
    // The counter reads the key from the store itself, so the write above has to come first.
    if (auto* counter = world().find<FPSCounter>()) counter->Update_Settings();
}

void FPSCounter::awake() {
    loadedAt_ = world().time().time;
}

void FPSCounter::Update_Settings() {
    const engine::Preferences* prefs = world().service<engine::Preferences>();
    // A missing store counts as off, which hides the panel and disables the counter.
    const bool show = prefs && prefs->getInt(Keys::ShowFps) == 1;
    if (engine::Object* p = panel.get()) p->setActive(show);
    setEnabled(show);
}

void FPSCounter::update() {
    const float dt = world().time().unscaledDeltaTime;
    // A frame with no elapsed time would divide by zero below, so it is skipped and the last
    // reading stays.
    if (dt <= 0.0f) return;
    fps = 1.0f / dt;
    // For the first 0.1 seconds the average follows the raw reading, so it does not have to climb
    // from its initial value.
    if (world().time().time - loadedAt_ < 0.1) smoothFps = fps;
    // Moves the average part of the way to the new reading. With a SmoothSpeed of 5, a frame of
    // 0.02 seconds reads 50 fps and closes a tenth of the gap, taking 60 to 59. The clamp keeps a
    // long frame from overshooting.
    smoothFps += (fps - smoothFps) * std::clamp(dt * SmoothSpeed, 0.0f, 1.0f);
    const int whole = static_cast<int>(smoothFps);
    engine::UiText* label = text.get();
    // The text is rebuilt only when the whole number changes: going from 59.2 to 59.8 leaves the
    // label alone.
    if (!label || whole == shown_) return;
    shown_ = whole;
    // Reuses the label's buffer: the counter changes most frames.
    label->text.clear();
    fmt::format_to(std::back_inserter(label->text), "{} fps", whole);
}

void ShadowProjector_Settings::start() {
    const engine::Preferences* prefs = world().service<engine::Preferences>();
    // Level 3 keeps the object and level 4 hides it. This is checked only at start, so a later
    // quality change does not bring it back or remove it.
    if (prefs && prefs->getInt(Keys::QualityLevel) > 3) object().setActive(false);
}

}  // namespace Korvath
