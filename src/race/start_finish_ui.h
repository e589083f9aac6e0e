#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {
class UiText;
}

namespace Korvath {

/// The finish panel: the medal for the player's place, its coins and the best place per level;
/// also the labels the race manager fills.
class Start_Finish_UI : public engine::Component {
  public:
    engine::Ref<engine::Object> finishRaceMenu;
    engine::Ref<engine::Object> raceUI;
    engine::Ref<engine::Object> startButton;
    engine::Ref<engine::UiText> totalScores;
    // Named by the fields they came in; second place shows `bronzeIcon`, which looks silver.
    engine::Ref<engine::Object> goldIcon;
    engine::Ref<engine::Object> bronzeIcon;
    engine::Ref<engine::Object> silverIcon;
    engine::Ref<engine::Object> noAward;
    int goldAward = 3000;    // coins for first
    int bronzeAward = 2000;  // coins for second
    int silverAward = 1000;  // coins for third
    std::vector<engine::Ref<engine::UiText>> positions;
    std::vector<engine::Ref<engine::UiText>> driversName;

    /// Keeps the best place of the level and pays the place's coins.
    void Update_Award(int position, int level_ID);
};

}  // namespace Korvath
