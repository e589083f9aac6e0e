#pragma once

#include "engine/scene/object.h"

namespace engine {
class Button;
class Dropdown;
class Slider;
class Toggle;
class Transform;
class UiText;
}  // namespace engine

namespace Korvath {
class FPSCounter;
class SettingsMenu;
}  // namespace Korvath

namespace content::screens {

/// The settings panel's widgets: a modal with the controls on the left and the switches on
/// the right. The garage opens it from its top bar, a race from its pause menu.
struct SettingsPanel {
    engine::Object* shade = nullptr;
    engine::Button* close = nullptr;
    engine::Dropdown* controlType = nullptr;
    engine::Slider* tilt = nullptr;
    engine::UiText* tiltValue = nullptr;
    engine::Slider* music = nullptr;
    engine::UiText* musicValue = nullptr;
    engine::Dropdown* quality = nullptr;
    engine::Dropdown* motionBlur = nullptr;
    engine::Dropdown* depthOfField = nullptr;
    engine::Dropdown* ssr = nullptr;
    engine::Toggle* badges = nullptr;
    engine::Toggle* sideStandings = nullptr;
    engine::Toggle* trees = nullptr;
    engine::Toggle* fps = nullptr;
};

/// Builds the settings panel, hidden, on `root` (a canvas laid out in 1280 x 720 units).
SettingsPanel buildSettingsPanel(engine::Transform& root);

/// Puts the settings menu on `host` with its fields set to the panel's controls and each
/// control's change bound to its handler. The close button is the caller's to bind.
Korvath::SettingsMenu& bindSettingsMenu(engine::Object& host, const SettingsPanel& panel);

/// The frame-rate counter's small panel at the top left, `top` units below the screen's top,
/// with its counter on `host`.
Korvath::FPSCounter& buildFrameRateCounter(engine::Object& host, engine::Transform& root, float top);

}  // namespace content::screens
