#pragma once

#include "content/screens/settings_panel.h"
#include "engine/scene/object.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Dropdown;
class Scene;
class Slider;
class Toggle;
class UiImage;
class UiText;
struct Sprite;
}  // namespace engine

namespace content::screens {

class TrackOutline;

inline constexpr int kGarageLevels = 8;

/// What a level card shows.
struct LevelCardData {
    std::string title;
    std::vector<engine::vec2> outline;  // 0..1 of the card's drawing area
};

struct LevelCard {
    engine::Button* button = nullptr;
    engine::Object* lock = nullptr;
    engine::UiText* price = nullptr;
    engine::UiImage* medal = nullptr;
};

/// A row of choice buttons, as in the customisation panel and the control chooser. The chosen one
/// wears an accent ring behind it and a tick on its corner.
struct ChoiceRow {
    engine::Object* row = nullptr;
    std::vector<engine::Button*> choices;
    std::vector<engine::Object*> rings, ticks;

    /// Marks choice `chosen`; any other value (none saved, or out of range) marks none.
    void mark(int chosen) const;
};

/// Every widget of the garage's screens that the scene binds to its components.
struct GarageScreens {
    engine::Object* canvas = nullptr;
    engine::UiText* coins = nullptr;
    engine::Button* freeCoins = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* exitButton = nullptr;

    engine::Object* background = nullptr;
    engine::Object* levelList = nullptr;
    std::array<LevelCard, kGarageLevels> cards{};
    engine::Dropdown* difficulty = nullptr;
    engine::Button* offroad = nullptr;
    engine::Object* levelPurchase = nullptr;
    engine::UiText* levelPurchaseText = nullptr;
    engine::Button* levelBuy = nullptr;
    engine::Button* levelCancel = nullptr;
    engine::Object* watchAdsOffer = nullptr;
    engine::Button* watchAdsWatch = nullptr;
    engine::Button* watchAdsClose = nullptr;

    engine::Object* carBrowser = nullptr;
    engine::UiText* carName = nullptr;
    engine::Button* prevCar = nullptr;
    engine::Button* nextCar = nullptr;
    engine::Object* lockIcon = nullptr;
    engine::Object* pricePanel = nullptr;
    engine::UiText* priceText = nullptr;
    engine::Button* buyCar = nullptr;
    engine::Button* race = nullptr;
    engine::Button* customise = nullptr;
    engine::Button* controls = nullptr;
    engine::Button* backToLevels = nullptr;
    engine::Object* carPurchase = nullptr;
    engine::Button* carBuyConfirm = nullptr;
    engine::Button* carBuyCancel = nullptr;
    engine::Object* notEnoughCoins = nullptr;
    engine::Button* notEnoughWatch = nullptr;
    engine::Button* notEnoughClose = nullptr;

    engine::Object* customisePanel = nullptr;
    engine::Button* customiseClose = nullptr;
    ChoiceRow paints, neons, rims, roofs, spoilers, skirts;
    engine::Object* rideRow = nullptr;
    engine::Slider* rideHeight = nullptr;

    SettingsPanel settings;

    engine::Object* exitMenu = nullptr;
    engine::Button* exitYes = nullptr;
    engine::Button* exitNo = nullptr;
    engine::Object* controlChooser = nullptr;
    ChoiceRow controlChoices;  // arrows, joystick, tilt: the saved "ControlType"
    engine::Button* controlClose = nullptr;
    engine::Object* loading = nullptr;

    // Medal sprites: gold, silver-looking, bronze-looking, none.
    std::shared_ptr<engine::Sprite> gold, silver, bronze, none;
};

/// Builds the garage's canvas and every screen on it, all but the level list hidden.
GarageScreens buildGarageScreens(engine::Scene& scene, const std::array<LevelCardData, kGarageLevels>& levels,
                                 const std::array<int, kGarageLevels>& levelPrices);

}  // namespace content::screens
