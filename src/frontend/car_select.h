#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "race/object_template.h"

#include <vector>

namespace engine {
class Transform;
class UiText;
}  // namespace engine

namespace Korvath {

class LevelSelect;

/// The car browser: one car model at a time on the showroom spot, with lock, price and buy
/// button while it is not owned; buys cars and starts the race with an owned one.
class CarSelect : public engine::Component {
  public:
    engine::Ref<engine::Object> spawnPoint;
    std::vector<ObjectTemplate> cars;  // car n; each model's root carries the tag "Player"
    std::vector<int> carPrices;        // coins
    engine::Ref<engine::Object> lockIcon;
    engine::Ref<engine::Object> buyButton;
    engine::Ref<engine::Object> Price;
    engine::Ref<engine::Object> noEnoughScores;
    engine::Ref<engine::Object> purchaseUI;
    engine::Ref<engine::Object> colorPicker;
    engine::Ref<engine::UiText> TotalScores;
    int ID = 0;
    engine::Ref<engine::UiText> carPriceText;
    engine::Ref<LevelSelect> levelSelect;
    engine::Ref<engine::Object> Loading;

    void NextCar();
    void PrevCar();
    void Buy_CurrentCar();
    void BuyCar();
    void SelectCar();
    engine::Routine ColorPanel_Check();

    int carCount() const { return static_cast<int>(cars.size()); }
    /// The car model on the showroom spot, or null.
    engine::Object* shownCar() const { return shown_.get(); }

    void start() override;

  private:
    void showCar();
    void showOwnership();
    bool owned(int n) const;
    int price(int n) const;

    engine::Ref<engine::Object> shown_;
};

/// On a car model: in the garage, turns the model into a still showroom piece when it is made.
class Garage_Settings : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> particleEffects;

    void awake() override;
};

}  // namespace Korvath
