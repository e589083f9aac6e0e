/*
 * Runs the showroom: steps through the car models, sells them for coins and loads the chosen level
 * with an owned one. ID is the state the rest hangs on: it is saved under CarID, read back through
 * savedIndex and then used to build the model and to look up ownership and price. The paint panel
 * check waits for the end of the frame, when the new model can be searched. A second component, on
 * the model itself, switches off its racing parts when the scene is a garage.
 */
#include "frontend/car_select.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_text.h"
#include "frontend/car_loaders.h"
#include "frontend/level_select.h"
#include "frontend/load_behind.h"
#include "frontend/saved_values.h"
#include "race/car_ai.h"
#include "race/car_position.h"
#include "vehicle/car_health.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/trubek_controller.h"

#include <fmt/format.h>

namespace Korvath {
namespace {

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* o = object.get()) o->setActive(active);
}

}  // namespace

void CarSelect::start() {
    engine::Preferences* prefs = savedSettings(world(), "CarSelect");
    if (!prefs || cars.empty()) {
        if (cars.empty()) engine::logError("{}: the car browser has no cars", object().name());
        return;
    }
    ID = savedIndex(*prefs, Keys::CarId, carCount());
    if (auto* label = TotalScores.get()) label->text = fmt::format("{}", prefs->getInt(Keys::TotalScores));
    showCar();
    startRoutine(ColorPanel_Check());
    showOwnership();
}

void CarSelect::showCar() {
    // The car shown before goes out of sight at once, so the customisation controls that look
    // for the shown car by its tag find the new one in this same frame.
    if (engine::Object* old = world().findWithTag("Player")) {
        // The old car is found by tag rather than through shown_, so one placed in the scene
        // beforehand is replaced too. Clearing the tag keeps later searches from returning it,
        // whenever destroy takes effect.
        old->setTag("Untagged");
        old->setActive(false);
        old->scene().destroy(*old);
    }
    // ID has to be a valid index by now, as only an empty model is checked for.
    const ObjectTemplate& model = cars[static_cast<std::size_t>(ID)];
    if (!model) {
        engine::logError("{}: car {} has no model", object().name(), ID);
        return;
    }
    engine::Object& car = world().build([&]() -> engine::Object& { return model(scene()); });
    if (engine::Object* spot = spawnPoint.get()) {
        car.transform().setPositionAndRotation(spot->transform().position(), spot->transform().rotation());
    } else {
        engine::logError("{}: required reference 'spawnPoint' is not set", object().name());
    }
    shown_ = car;
}

void CarSelect::showOwnership() {
    const bool isOwned = owned(ID);
    setActive(lockIcon, !isOwned);
    setActive(buyButton, !isOwned);
    setActive(Price, !isOwned);
    if (auto* label = carPriceText.get()) label->text = fmt::format("{} $", price(ID));
}

bool CarSelect::owned(int n) const {
    const auto* prefs = world().service<engine::Preferences>();
    // Only 3 counts as owned. An absent key reads as 0, so car 0 must also be stored as 3 before
    // it can be selected.
    return prefs && prefs->getInt(Keys::car(n)) == Keys::kYes3;
}

int CarSelect::price(int n) const {
    if (n >= 0 && n < static_cast<int>(carPrices.size())) return carPrices[static_cast<std::size_t>(n)];
    engine::logError("{}: car {} has no price", object().name(), n);
    return 0;
}

void CarSelect::NextCar() {
    engine::Preferences* prefs = savedSettings(world(), "CarSelect");
    if (!prefs || cars.empty()) return;
    // Stops at the last car instead of wrapping: with 3 cars, ID goes 0, 1, 2 and stays at 2. The
    // model is rebuilt even then.
    if (ID < carCount() - 1) ++ID;
    prefs->setInt(Keys::CarId, ID);
    ID = savedIndex(*prefs, Keys::CarId, carCount());
    showCar();
    showOwnership();
    startRoutine(ColorPanel_Check());
}

void CarSelect::PrevCar() {
    engine::Preferences* prefs = savedSettings(world(), "CarSelect");
    if (!prefs || cars.empty()) return;
    if (ID > 0) --ID;
    // Stored while browsing, owned or not; SelectCar checks ownership before it loads a level.
    prefs->setInt(Keys::CarId, ID);
    ID = savedIndex(*prefs, Keys::CarId, carCount());
    showCar();
    showOwnership();
    startRoutine(ColorPanel_Check());
}

void CarSelect::Buy_CurrentCar() {
    setActive(purchaseUI, true);
    setActive(noEnoughScores, false);
}

void CarSelect::BuyCar() {
    engine::Preferences* prefs = savedSettings(world(), "CarSelect");
    if (!prefs || !indexInRange(ID, carCount(), "CarSelect::BuyCar")) return;
    const int cost = price(ID);
    const int balance = prefs->getInt(Keys::TotalScores);
    // A balance equal to the price is enough: 500 coins buy a car of 500 and leave 0. With less,
    // nothing is stored.
    if (balance < cost) {
        setActive(noEnoughScores, true);
        setActive(purchaseUI, false);
        return;
    }
    prefs->setInt(Keys::car(ID), Keys::kYes3);
    const int left = addCoins(balance, -cost);
    prefs->setInt(Keys::TotalScores, left);
    setActive(lockIcon, false);
    setActive(buyButton, false);
    setActive(Price, false);
    setActive(purchaseUI, false);
    if (auto* label = TotalScores.get()) label->text = fmt::format("{}", left);
}

void CarSelect::SelectCar() {
    engine::Preferences* prefs = savedSettings(world(), "CarSelect");
    if (!prefs || !indexInRange(ID, carCount(), "CarSelect::SelectCar")) return;
    // A car not owned leads to the purchase window instead, in the same state Buy_CurrentCar opens
    // it.
    if (!owned(ID)) {
        setActive(purchaseUI, true);
        setActive(noEnoughScores, false);
        return;
    }
    const LevelSelect* levels = levelSelect.get();
    if (!levels) {
        engine::logError("{}: required reference 'levelSelect' is not set", object().name());
        return;
    }
    prefs->setInt(Keys::CarId, ID);
    loadBehind(world(), levels->savedLevelScene(), Loading, "CarSelect");
}

engine::Routine CarSelect::ColorPanel_Check() {
    co_await engine::endOfFrame();
    // The car shown before is already out of sight, so only the new one's paint counts.
    setActive(colorPicker, world().find<Car_Color>() != nullptr);
}

void Garage_Settings::awake() {
    // Matches a scene name that contains "Garage", capital included; in other scenes the model is
    // left as it is.
    if (scene().name().find("Garage") == std::string::npos) return;
    for (const auto& effect : particleEffects)
        if (engine::Object* o = effect.get()) o->setActive(false);
    engine::Object& root = object();
    if (auto* position = root.getComponent<Car_Position>()) position->setEnabled(false);
    if (auto* health = root.getComponent<Car_Health>()) health->setEnabled(false);
    if (auto* driver = root.getComponent<Car_AI>()) driver->setEnabled(false);
    if (auto* audio = root.getComponent<TrubekAudio>()) {
        audio->Stop_Effects();
        audio->setEnabled(false);
    }
    if (auto* speed = root.getComponent<Random_Car_Speed>()) speed->setEnabled(false);
    // The controller stays enabled, unlike the components above; only its Clutch is set.
    if (auto* controller = root.getComponent<TrubekController>()) controller->Clutch = true;
}

}  // namespace Korvath
