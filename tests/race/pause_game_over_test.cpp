/*
 * Drives the pause and game-over menus through a small race with one opponent and checks when each
 * may stop time and start it again. The fixture hangs both menus on one object, links the
 * game-over menu to the race manager and gives the player's car its health. The tests then call
 * the menus directly or feed impacts to the health, and read the outcome from the world's time
 * scale, the panels' active flags and the health total.
 */
#include "race_fixture.h"

#include "engine/physics/collision.h"
#include "race/pause_menu.h"
#include "vehicle/car_health.h"

#include <gtest/gtest.h>

namespace Korvath::testing {
namespace {

/// The race fixture with a pause menu, a game-over menu and the player's health.
struct MenuFixture : RaceFixture {
    Pause_Menu* pause = nullptr;
    GameOver* gameOver = nullptr;
    Car_Health* health = nullptr;
    engine::Object* pausePanel = nullptr;
    engine::Object* gameOverPanel = nullptr;
    engine::Object* watchAd = nullptr;
    engine::Object* resume = nullptr;

    MenuFixture() : RaceFixture(1) {
        engine::Scene& scene = world.activeScene();
        world.build([&] {
            engine::Object& menus = scene.createObject("Menus");
            pausePanel = &scene.createObject("Pause Panel", &menus.transform());
            gameOverPanel = &scene.createObject("Game Over Panel", &menus.transform());
            watchAd = &scene.createObject("Watch Ad", &menus.transform());
            resume = &scene.createObject("Resume", &menus.transform());
            pausePanel->setActive(false);
            gameOverPanel->setActive(false);
            pause = &menus.addComponent<Pause_Menu>();
            pause->pauseMenu = pausePanel;
            gameOver = &menus.addComponent<GameOver>();
            gameOver->gameOverMenu = gameOverPanel;
            gameOver->watchAD = watchAd;
            gameOver->resume = resume;
            race->gameoverMenu = gameOver;
            health = &car(0).addComponent<Car_Health>();
        });
        race->timeScale = 1.0f;
        frames(1);
    }

    // Calls the collision handler directly, with no physics step. The velocity lies along one
    // axis, so its length is the argument itself.
    void hit(float metresPerSecond) {
        engine::Collision impact;
        impact.relativeVelocity = engine::vec3(metresPerSecond, 0.0f, 0.0f);
        health->onCollisionEnter(impact);
    }
};

TEST(PauseMenu, RefusedBeforeTheReleaseAndStopsTimeAfterIt) {
    MenuFixture race;
    race.pause->Pause();
    EXPECT_EQ(race.world.time().timeScale, 1.0f);
    EXPECT_FALSE(race.pausePanel->activeSelf());

    race.pause->raceIsStarted = true;
    race.pause->Pause();
    EXPECT_EQ(race.world.time().timeScale, 0.0f);
    EXPECT_TRUE(race.pausePanel->activeSelf());
    // At time scale 0 the five frames must add nothing to the clock, so the doubles can be
    // compared exactly.
    const double before = race.world.time().time;
    race.frames(5);
    EXPECT_EQ(race.world.time().time, before);

    // 0.8 differs from the 1.0 in force before the pause, so Resume must read the race manager's
    // current scale to pass.
    race.race->timeScale = 0.8f;
    race.pause->Resume();
    EXPECT_EQ(race.world.time().timeScale, 0.8f);
    EXPECT_FALSE(race.pausePanel->activeSelf());
}

TEST(GameOver, TenthHardImpactEndsTheRaceAndPauseIsRefusedUntilResume) {
    MenuFixture race;
    race.pause->raceIsStarted = true;
    race.hit(30.0f);  // exactly the threshold costs nothing
    EXPECT_EQ(race.health->totalHealth, 100.0f);
    // Nine impacts just over 30 m/s must leave the race running. The hit at exactly 30 does not
    // count, which makes the 31 below the tenth.
    for (int i = 0; i < 9; ++i)
        race.hit(30.01f);
    EXPECT_FALSE(race.gameOver->showing());
    race.hit(31.0f);
    EXPECT_TRUE(race.gameOver->showing());
    EXPECT_TRUE(race.gameOverPanel->activeSelf());
    EXPECT_EQ(race.world.time().timeScale, 0.0f);

    // raceIsStarted is still true here, so the refusal has to come from the game over.
    race.pause->Pause();
    EXPECT_FALSE(race.pausePanel->activeSelf());

    race.gameOver->Resume();
    EXPECT_EQ(race.health->totalHealth, 100.0f);
    EXPECT_EQ(race.world.time().timeScale, 1.0f);
    EXPECT_FALSE(race.gameOverPanel->activeSelf());
    race.pause->Pause();
    EXPECT_TRUE(race.pausePanel->activeSelf());
}

TEST(GameOver, WithoutARewardedAdvertAtTheStartItOffersAPlainResume) {
    MenuFixture race;
    // The fixture does not set either button's state, so what is seen here was decided by the menu
    // itself.
    EXPECT_FALSE(race.watchAd->activeSelf());
    EXPECT_TRUE(race.resume->activeSelf());
    // A successful advert swaps the buttons and refills the car; time stays stopped.
    race.health->totalHealth = 0.0f;
    race.gameOver->Game_Over_Now();
    race.gameOver->OnCallback_Success();
    EXPECT_EQ(race.health->totalHealth, 100.0f);
    EXPECT_TRUE(race.resume->activeSelf());
    EXPECT_EQ(race.world.time().timeScale, 0.0f);
}

}  // namespace
}  // namespace Korvath::testing
