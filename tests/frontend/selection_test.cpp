/*
 * Tests choosing and buying levels and cars against one shared coin balance. The fixture writes
 * saved progress in its constructor and builds both screens in open, so a test can change keys in
 * between to start from another state. Selecting an owned item moves on, selecting a locked one
 * opens a purchase panel, and buying compares the saved balance with the price. Results are read
 * from the preferences, the panels' visibility and the texts.
 */
#include "engine/ui/dropdown.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "frontend/car_select.h"
#include "frontend/keys/keys.h"
#include "frontend/level_select.h"
#include "frontend_fixture.h"

namespace {

using frontend_test::FrontendWorld;
namespace Keys = Korvath::Keys;

// Valid level indices are 0 to 3, so kLevels itself serves as the first index outside the list.
constexpr int kLevels = 4;

/// A level list and a car browser of three plain car models, on a fresh install's values.
struct Selection : FrontendWorld {
    Korvath::LevelSelect* levels = nullptr;
    Korvath::CarSelect* cars = nullptr;
    engine::UiText* coins = nullptr;
    std::vector<engine::UiText*> prices;
    std::vector<engine::UiImage*> medals;
    engine::Object *list = nullptr, *purchase = nullptr, *offer = nullptr, *carPurchase = nullptr,
                   *shortOfCoins = nullptr, *lock = nullptr;
    // The sprites have no content of their own; the tests tell them apart by pointer.
    std::shared_ptr<engine::Sprite> gold = std::make_shared<engine::Sprite>(),
                                    second = std::make_shared<engine::Sprite>(),
                                    third = std::make_shared<engine::Sprite>(),
                                    none = std::make_shared<engine::Sprite>(),
                                    sceneSprite = std::make_shared<engine::Sprite>();
    // Counts calls to the car factories, which shows how often a model is built and not just which
    // one is visible.
    int made = 0;  // car models made so far

    // Starts with 1400 coins, and car 0 and level 0 owned, which is saved as 3. An award value of
    // 3 means no medal yet.
    Selection() {
        prefs.setInt(Keys::FirstRun, 3);
        prefs.setInt(Keys::TotalScores, 1400);
        prefs.setInt(Keys::car(0), 3);
        prefs.setInt(Keys::level(0), 3);
        for (int n = 0; n < kLevels; ++n)
            prefs.setInt(Keys::awardLevel(n), 3);
    }

    engine::Object& panel(const char* name) { return scene().createObject(name); }

    void open() {
        build([&] {
            list = &panel("Level List");
            levels = &list->addComponent<Korvath::LevelSelect>();
            coins = &panel("Coins").addComponent<engine::UiText>();
            purchase = &panel("Level Purchase");
            offer = &panel("Watch Ads Offer");
            levels->purchaseUI = *purchase;
            levels->WatchAdsOffer = *offer;
            levels->TotalScores = *coins;
            // Chosen around the 1400 balance: level 1 costs exactly that much and level 2 one coin
            // more.
            levels->levelPrices = {0, 1400, 1401, 500};
            levels->goldAward = gold;
            // bronzeAward is the slot shown for a saved place of 1 and silverAward for 2, which
            // the medal test relies on; exchanging these two lines would break it.
            levels->bronzeAward = second;
            levels->silverAward = third;
            levels->noneAward = none;
            // The lists run in parallel: entry n of the prices, locks, medals and names belongs to
            // level n, so they must grow together.
            for (int n = 0; n < kLevels; ++n) {
                prices.push_back(&panel("Price").addComponent<engine::UiText>());
                levels->levelPriceText.push_back(*prices.back());
                levels->levelLocks.push_back(panel("Lock"));
                medals.push_back(&panel("Medal").addComponent<engine::UiImage>());
                // Gives each icon a known sprite beforehand, so a test can see when the level list
                // left it alone.
                medals.back()->sprite = sceneSprite;
                levels->awardIcons.push_back(*medals.back());
                levels->levelNames.push_back("Race " + std::to_string(n));
            }
            engine::Object& browser = panel("Showroom");
            cars = &browser.addComponent<Korvath::CarSelect>();
            cars->spawnPoint = panel("Spot");
            for (int n = 0; n < 3; ++n)
                cars->cars.push_back([this, n](engine::Scene& s) -> engine::Object& {
                    ++made;
                    engine::Object& car = s.createObject("Car " + std::to_string(n));
                    car.setTag("Player");
                    return car;
                });
            // With 1400 coins, car 1 can be bought and car 2 cannot.
            cars->carPrices = {0, 900, 5000};
            lock = &panel("Car Lock");
            cars->lockIcon = *lock;
            carPurchase = &panel("Car Purchase");
            shortOfCoins = &panel("Short Of Coins");
            cars->purchaseUI = *carPurchase;
            cars->noEnoughScores = *shortOfCoins;
            cars->TotalScores = *coins;
            cars->levelSelect = *levels;
            return 0;
        });
        frames(2);
    }
    // Gives an empty name when no car is on show, so a comparison fails cleanly instead of reading
    // through null.
    std::string shownCar() const { return cars->shownCar() ? cars->shownCar()->name() : ""; }
};

TEST(LevelSelect, ShowsLocksPricesAndMedalsFromTheSavedProgress) {
    Selection s;
    // Saved places count from 0: 0 is gold, 1 and 2 are the next two medals.
    s.prefs.setInt(Keys::awardLevel(0), 0);
    s.prefs.setInt(Keys::awardLevel(1), 1);
    s.prefs.setInt(Keys::awardLevel(2), 2);
    s.prefs.setInt(Keys::awardLevel(3), 5);  // not a place: the scene's sprite stays
    s.open();
    EXPECT_EQ(s.prices[0]->text, "");
    EXPECT_EQ(s.prices[1]->text, "Price : 1400");
    EXPECT_FALSE(s.levels->levelLocks[0]->activeSelf());
    EXPECT_TRUE(s.levels->levelLocks[1]->activeSelf());
    EXPECT_EQ(s.medals[0]->sprite, s.gold);
    EXPECT_EQ(s.medals[1]->sprite, s.second);
    EXPECT_EQ(s.medals[2]->sprite, s.third);
    EXPECT_EQ(s.medals[3]->sprite, s.sceneSprite);
    EXPECT_FALSE(s.purchase->activeSelf());
    EXPECT_EQ(s.coins->text, "1400");
}

TEST(LevelSelect, BuyingNeedsTheWholePriceAndDoesNotPickTheLevel) {
    Selection s;
    s.open();
    s.levels->SelectLevel(2);  // 1401: one coin short
    EXPECT_TRUE(s.purchase->activeSelf());
    // BuyLevel acts on the level last passed to SelectLevel. When the coins fall short, the offer
    // replaces the purchase panel and neither the balance nor the lock changes.
    s.levels->BuyLevel();
    EXPECT_TRUE(s.offer->activeSelf());
    EXPECT_FALSE(s.purchase->activeSelf());
    EXPECT_NE(s.prefs.getInt(Keys::level(2)), 3);
    EXPECT_EQ(s.prefs.getInt(Keys::TotalScores), 1400);

    s.levels->SelectLevel(1);  // exactly the balance
    s.levels->BuyLevel();
    EXPECT_EQ(s.prefs.getInt(Keys::level(1)), 3);
    EXPECT_EQ(s.prefs.getInt(Keys::TotalScores), 0);
    EXPECT_EQ(s.coins->text, "0");
    EXPECT_EQ(s.prices[1]->text, "");
    // Buying unlocks the level but stores no choice and leaves the list open. It takes a second
    // SelectLevel, now on an owned level, to save LevelID and close the list.
    EXPECT_FALSE(s.prefs.hasKey(Keys::LevelId));
    EXPECT_TRUE(s.list->activeSelf());

    s.levels->SelectLevel(1);
    EXPECT_EQ(s.prefs.getInt(Keys::LevelId), 1);
    EXPECT_FALSE(s.list->activeSelf());
}

TEST(LevelSelect, AnIndexOutsideTheListChangesNothing) {
    Selection s;
    s.open();
    for (int bad : {-1, kLevels, 1000}) {
        s.levels->SelectLevel(bad);
        EXPECT_FALSE(s.prefs.hasKey(Keys::LevelId)) << bad;
        EXPECT_FALSE(s.purchase->activeSelf()) << bad;
    }
    // Written directly to get past the check in SelectLevel, so BuyLevel has to reject the index
    // itself.
    s.levels->currentSelectedLevel = 99;
    s.levels->BuyLevel();
    EXPECT_EQ(s.prefs.getInt(Keys::TotalScores), 1400);
    // A saved level outside the list falls back to the first level's name and leaves a warning
    // with the bad value.
    s.prefs.setInt(Keys::LevelId, 42);
    EXPECT_EQ(s.levels->savedLevelScene(), "Race 0");
    EXPECT_TRUE(s.warned("\"LevelID\" = 42"));
}

TEST(CarSelect, BrowsesWithoutWrappingAndStoresEveryCarShown) {
    Selection s;
    s.open();
    EXPECT_EQ(s.shownCar(), "Car 0");
    EXPECT_FALSE(s.lock->activeSelf());
    s.cars->PrevCar();  // at the first car: the same car again
    EXPECT_EQ(s.shownCar(), "Car 0");
    // The shown car is saved while browsing, even before it is selected or owned.
    EXPECT_EQ(s.prefs.getInt(Keys::CarId), 0);
    s.cars->NextCar();
    s.cars->NextCar();
    s.cars->NextCar();
    s.frames();
    EXPECT_EQ(s.shownCar(), "Car 2");
    EXPECT_EQ(s.prefs.getInt(Keys::CarId), 2);
    EXPECT_TRUE(s.lock->activeSelf());
    // Earlier models must be gone after the frame, leaving one tagged car.
    EXPECT_EQ(s.scene().findAllWithTag("Player").size(), 1u);
    // One model from opening, one from PrevCar at the first car, and three from NextCar. The last
    // step stays at car 2 but still builds it again, as PrevCar did with car 0.
    EXPECT_EQ(s.made, 5);

    s.cars->SelectCar();  // not owned: the purchase panel instead of the race
    EXPECT_TRUE(s.carPurchase->activeSelf());
    s.cars->BuyCar();  // 5000 > 1400
    EXPECT_TRUE(s.shortOfCoins->activeSelf());
    EXPECT_NE(s.prefs.getInt(Keys::car(2)), 3);

    // Back to car 1, which costs 900: 1400 - 900 leaves 500, and the lock goes away without
    // another browse.
    s.cars->PrevCar();
    s.cars->BuyCar();
    EXPECT_EQ(s.prefs.getInt(Keys::car(1)), 3);
    EXPECT_EQ(s.prefs.getInt(Keys::TotalScores), 500);
    EXPECT_FALSE(s.lock->activeSelf());
}

TEST(CarSelect, ASavedCarOutsideTheListOpensOnTheFirstCar) {
    Selection s;
    // The list holds cars 0 to 2, so 7 cannot be shown.
    s.prefs.setInt(Keys::CarId, 7);
    s.open();
    EXPECT_EQ(s.shownCar(), "Car 0");
    EXPECT_TRUE(s.warned("\"CarID\" = 7"));
}

}  // namespace
