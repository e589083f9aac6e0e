#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Dropdown;
class UiImage;
class UiText;
struct Sprite;
}  // namespace engine

namespace Korvath {

/// The level list: locks, prices and medals of every level; unlocks a level for coins, remembers
/// the picked one and hands over to the car browser.
class LevelSelect : public engine::Component {
  public:
    /// Level of the off-road shortcut, unlocked by the first run.
    static constexpr int kOffroadLevel = 7;

    engine::Ref<engine::Object> backgroundUI;
    engine::Ref<engine::Object> carSelectUI;
    engine::Ref<engine::Object> purchaseUI;
    engine::Ref<engine::Object> WatchAdsOffer;
    engine::Ref<engine::Object> loading;
    engine::Ref<engine::UiText> TotalScores;
    engine::Ref<engine::Dropdown> difficultyLevel;
    std::vector<int> levelPrices;                             // coins
    std::vector<engine::Ref<engine::UiText>> levelPriceText;  // its length is the number of levels
    std::vector<engine::Ref<engine::Object>> levelLocks;
    // Medal sprites by stored place: bronzeAward shows second place, silverAward third.
    std::shared_ptr<engine::Sprite> goldAward;
    std::shared_ptr<engine::Sprite> bronzeAward;
    std::shared_ptr<engine::Sprite> silverAward;
    std::shared_ptr<engine::Sprite> noneAward;
    std::vector<engine::Ref<engine::UiImage>> awardIcons;
    std::vector<std::string> levelNames;  // race scene of level n
    int currentSelectedLevel = 0;

    void SelectLevel(int ID);
    void BuyLevel();
    void SelectLevel_Offroad();
    void Set_Difficulty();

    int levelCount() const { return static_cast<int>(levelPriceText.size()); }
    /// The race scene of the saved "LevelID", falling back to level 0 for an index with no scene.
    std::string savedLevelScene() const;

    void start() override;

  private:
    void showLevel(int n);
};

}  // namespace Korvath
