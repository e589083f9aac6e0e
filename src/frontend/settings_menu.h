#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <string_view>

namespace engine {
class Dropdown;
class Slider;
class Toggle;
class UiText;
}  // namespace engine

namespace Korvath {

class Load_Settings;

/// The settings panel: shows the saved values in its controls; each handler stores the new
/// value and, where the effect can change at once, applies it through the scene's applier.
class SettingsMenu : public engine::Component {
  public:
    engine::Ref<engine::Slider> AccelSensibility;
    engine::Ref<engine::UiText> AccelSensibilityInfo;
    engine::Ref<engine::Slider> musicVolume;
    engine::Ref<engine::UiText> musicVolumeInfo;
    engine::Ref<engine::Dropdown> controlType;
    engine::Ref<engine::Toggle> renderTrees;
    engine::Ref<engine::Toggle> localPosition;
    engine::Ref<engine::Toggle> SidePosition;
    engine::Ref<engine::Toggle> fpsCounter;
    engine::Ref<engine::Dropdown> QualityLevel;
    engine::Ref<engine::Dropdown> MotionBlur;
    engine::Ref<engine::Dropdown> DepthOfField;
    engine::Ref<engine::Dropdown> SSR;  // its object is the row, shown from quality index 3

    void Accelometer_Sensibility();
    void Music_Volume();
    void Set_ControlType();
    void Select_QualityLevel();
    void Set_MotionBlur();
    void Set_DepthOfField();
    void Set_SSR();
    void Toggle_LocalPosition();
    void Toggle_SidePosition();
    void Toggle_RenderTrees();
    void Toggle_FPSCounter();

    void start() override;

  private:
    engine::Routine Toggle_LocalPosition_Save();
    engine::Routine Toggle_SidePosition_Save();
    engine::Routine Toggle_RenderTrees_Save();
    engine::Routine Toggle_FPSCounter_Save();
    Load_Settings* applier() const;
    void showSsrRow();
    void storeEffect(engine::Dropdown* control, std::string_view key, void (Load_Settings::*set)(bool));
};

/// The frame-rate counter, shown only when the player switched it on.
class FPSCounter : public engine::Component {
  public:
    float SmoothSpeed = 1.0f;  // per second: rate of the smoothing
    float fps = 0.0f;
    float smoothFps = 0.0f;
    engine::Ref<engine::UiText> text;
    engine::Ref<engine::Object> panel;

    void Update_Settings();
    void awake() override;
    void start() override { Update_Settings(); }
    void update() override;

  private:
    double loadedAt_ = 0.0;  // scene seconds
    int shown_ = -1;
};

/// Switches its own object off above quality index 3.
class ShadowProjector_Settings : public engine::Component {
  public:
    void start() override;
};

}  // namespace Korvath
