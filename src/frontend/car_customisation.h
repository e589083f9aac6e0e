#pragma once

#include "engine/core/colour.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {
class Slider;
}

namespace Korvath {

/// Colour buttons: the first body colour component in the scene takes the choice.
class Select_CarColor : public engine::Component {
  public:
    void Select_Color(int colorID);
};

// Part buttons: each finds the shown car (tag "Player") and hands the choice to the first active
// loader of its kind on it or its children.
class Car_Neon : public engine::Component {
  public:
    void Select_Neon(int id);
};
class Car_Ring : public engine::Component {
  public:
    void Select_Ring(int id);
};
class Car_Roof : public engine::Component {
  public:
    void Select_Roof(int id);
};
class Car_Spoiler : public engine::Component {
  public:
    void Select_Spoiler(int id);
};
class Custume_Item : public engine::Component {
  public:
    void Select_Item(int id);
};

/// The ride-height slider.
class Car_Suspension : public engine::Component {
  public:
    engine::Ref<engine::Slider> suspensionDistance;

    /// Fills the slider with the saved ride height of the car in the scene; with no car it is
    /// left as it was.
    void Update_Slider();
    void Set_Suspension();
    void start() override;

  private:
    engine::Routine fillAfterFirstFrame();
};

/// Paint buttons of the separate paint scheme: saves the choice, then paints the shown car's
/// paint-scheme material.
class ColorPicker : public engine::Component {
  public:
    std::vector<engine::Colour> Colors;
    void SetColor(int id);
};

}  // namespace Korvath
