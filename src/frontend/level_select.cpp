/*
 * Fills the level list from the preferences store and answers its buttons. start() sets the coins,
 * difficulty, locks, prices and medals once; after that the handlers read the store again and
 * update the widgets they affect. SelectLevel records its pick in currentSelectedLevel, and
 * BuyLevel takes that index as the level to sell, so a purchase relies on the selection made
 * before it. The stored level id changes only when an unlocked level is selected, and
 * savedLevelScene turns that id into a scene name.
 */
#include "frontend/level_select.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "frontend/load_behind.h"
#include "frontend/saved_values.h"

#include <fmt/format.h>
#include <array>

namespace Korvath {
namespace {

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* o = object.get()) o->setActive(active);
}

// An index outside the list and an empty reference both give null, so a lock, label or icon list
// may be shorter than the level count and callers need only one test.
template <typename T>
T* entry(const std::vector<engine::Ref<T>>& list, int n) {
    return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)].get() : nullptr;
}

}  // namespace

void LevelSelect::start() {
    engine::Preferences* prefs = savedSettings(world(), "LevelSelect");
    setActive(WatchAdsOffer, false);
    setActive(purchaseUI, false);
    // Both panels are already hidden at this point, so without a store the list still opens with
    // no purchase or advert panel over it.
    if (!prefs) return;
    if (auto* label = TotalScores.get()) label->text = fmt::format("{}", prefs->getInt(Keys::TotalScores));
    if (auto* dropdown = difficultyLevel.get())
        dropdown->setValueWithoutNotify(prefs->getInt(Keys::DifficultyLevel));
    for (int n = 0; n < levelCount(); ++n)
        showLevel(n);

    const std::array<const std::shared_ptr<engine::Sprite>*, 4> medals{&goldAward, &bronzeAward, &silverAward,
                                                                       &noneAward};
    for (int n = 0; n < static_cast<int>(awardIcons.size()); ++n) {
        engine::UiImage* icon = entry(awardIcons, n);
        const int place = prefs->getInt(Keys::awardLevel(n));
        // Any other stored value keeps the sprite the scene gave the image.
        if (icon && place >= 0 && place < static_cast<int>(medals.size()))
            icon->sprite = *medals[static_cast<std::size_t>(place)];
    }
}

void LevelSelect::showLevel(int n) {
    // Dereferenced without a test: start() returns before its loop when there is no store, and a
    // new caller has to make the same check.
    const engine::Preferences& prefs = *world().service<engine::Preferences>();
    const bool unlocked = prefs.getInt(Keys::level(n)) == Keys::kYes3;
    if (engine::Object* lock = entry(levelLocks, n)) lock->setActive(!unlocked);
    if (engine::UiText* price = entry(levelPriceText, n)) {
        // A locked level past the end of levelPrices reads "Price : 0", but BuyLevel refuses to
        // sell it.
        const int coins =
            n < static_cast<int>(levelPrices.size()) ? levelPrices[static_cast<std::size_t>(n)] : 0;
        price->text = unlocked ? std::string() : fmt::format("Price : {}", coins);
    }
}

void LevelSelect::SelectLevel(int ID) {
    engine::Preferences* prefs = savedSettings(world(), "LevelSelect");
    if (!prefs || !indexInRange(ID, levelCount(), "LevelSelect::SelectLevel")) return;
    // Set before the lock is looked at, because BuyLevel needs the index of a level that is still
    // locked.
    currentSelectedLevel = ID;
    if (prefs->getInt(Keys::level(ID)) == Keys::kYes3) {
        prefs->setInt(Keys::LevelId, ID);
        object().setActive(false);
        setActive(backgroundUI, false);
        setActive(carSelectUI, true);
        setActive(purchaseUI, false);
    } else {
        setActive(purchaseUI, true);
        setActive(WatchAdsOffer, false);
    }
}

void LevelSelect::BuyLevel() {
    engine::Preferences* prefs = savedSettings(world(), "LevelSelect");
    const int n = currentSelectedLevel;
    if (!prefs || !indexInRange(n, levelCount(), "LevelSelect::BuyLevel")) return;
    // levelCount() measures the price labels, not the prices, so the index needs this second
    // check.
    if (n >= static_cast<int>(levelPrices.size())) {
        engine::logError("LevelSelect: level {} has no price", n);
        return;
    }
    const int price = levelPrices[static_cast<std::size_t>(n)];
    const int balance = prefs->getInt(Keys::TotalScores);
    // An exact balance is enough: 500 coins buy a level priced 500, while 499 swap the purchase
    // panel for the advert offer.
    if (balance < price) {
        setActive(WatchAdsOffer, true);
        setActive(purchaseUI, false);
        return;
    }
    prefs->setInt(Keys::level(n), Keys::kYes3);
    const int left = addCoins(balance, -price);
    prefs->setInt(Keys::TotalScores, left);
    if (engine::Object* lock = entry(levelLocks, n)) lock->setActive(false);
    if (engine::UiText* label = entry(levelPriceText, n)) label->text.clear();
    if (auto* label = TotalScores.get()) label->text = fmt::format("{}", left);
    setActive(purchaseUI, false);
    setActive(WatchAdsOffer, false);
}

// Goes straight to the race scene: the level's lock is not consulted and the saved level id stays
// as it was.
void LevelSelect::SelectLevel_Offroad() {
    if (kOffroadLevel >= static_cast<int>(levelNames.size())) {
        engine::logError("LevelSelect: no race scene for the off-road level {}", kOffroadLevel);
        return;
    }
    loadBehind(world(), levelNames[kOffroadLevel], loading, "LevelSelect");
}

void LevelSelect::Set_Difficulty() {
    engine::Preferences* prefs = savedSettings(world(), "LevelSelect");
    if (auto* dropdown = difficultyLevel.get(); dropdown && prefs)
        prefs->setInt(Keys::DifficultyLevel, dropdown->value());
}

std::string LevelSelect::savedLevelScene() const {
    const engine::Preferences* prefs = savedSettings(world(), "LevelSelect");
    if (!prefs || levelNames.empty()) return {};
    // The list is not empty here, so savedIndex cannot return -1. With 11 scenes, a saved 10 is
    // used and a saved 11 becomes 0.
    const int n = savedIndex(*prefs, Keys::LevelId, static_cast<int>(levelNames.size()));
    return levelNames[static_cast<std::size_t>(n)];
}

}  // namespace Korvath
