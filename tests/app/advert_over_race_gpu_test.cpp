// The shipped game under a paced interstitial: booted from the splash into a race, the pacing
// timer's interval runs out while the cars are racing, and the advert covers the race. Under it
// nothing of the race moves and no key reaches it; once the player closes it through the close
// button, the race carries on from where it stood.
#include "engine/input/input.h"
#include "race/pause_menu.h"
#include "race/race_manager.h"
#include "services/ad_counter_manager.h"
#include "services/ads/ads_manager.h"
#include "services/ads/full_screen_ad_controller.h"
#include "support/booted_game.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using namespace engine;

/// The pose of every car in the race.
std::vector<vec3> carPositions(World& world) {
    std::vector<vec3> out;
    if (auto* race = world.find<Korvath::Race_Manager>())
        for (const Ref<Object>& car : race->cars())
            if (Object* o = car.get()) out.push_back(o->transform().position());
    return out;
}

float largestMove(const std::vector<vec3>& from, const std::vector<vec3>& to) {
    float most = 0.0f;
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        most = std::max(most, glm::length(to[i] - from[i]));
    return most;
}

class AdvertOverRace : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<support::BootedGame>(
            support::GameBoot{.width = 640, .height = 360, .drawing = false});
        if (!game->ready()) return;
        // Scenes load in as many frames however busy the machine is.
        game->beforeFrame = [this] { game->world().finishPreparing(); };
        // Platform events arrive where the window's would: after the pump, before the frame.
        game->runtime->engine().setEventSource([this] {
            while (!pending.empty()) {
                game->runtime->engine().events().handle(pending.front());
                pending.pop_front();
            }
        });
    }
    void TearDown() override {
        if (game && game->ready()) game->runtime->engine().setEventSource({});
    }

    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        pending.push_back(e);
    }
    /// A mouse click at a window point: down in one frame, up in the next, where the click lands.
    void pressThenRelease(vec2 window) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(window.x);
        e.motion.y = static_cast<int>(window.y);
        pending.push_back(e);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(window.x);
        e.button.y = static_cast<int>(window.y);
        pending.push_back(e);
        game->frame();
        e.type = SDL_MOUSEBUTTONUP;
        pending.push_back(e);
    }

    std::unique_ptr<support::BootedGame> game;
    std::deque<SDL_Event> pending;
};

TEST_F(AdvertOverRace, ThePacedInterstitialHoldsTheRaceAndItCarriesOnWhereItStood) {
    ASSERT_TRUE(game->ready());
    World& world = game->world();
    game->reachGarage();
    game->tap("Level Card 0");
    game->tap("Race");
    ASSERT_TRUE(game->until([&] { return game->visible("Skip Button"); }, 900));
    game->tap("Skip Button");
    game->tap("Start Button");
    auto* pause = world.find<Korvath::Pause_Menu>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(game->until([&] { return pause->raceIsStarted; }, 300)) << "the cars were never released";
    key(SDLK_UP, true);  // the player's foot stays down throughout
    game->frames(60);

    // The real pacing timer runs out: its 3-2-1 overlay, then the interstitial.
    ASSERT_TRUE(game->until([] { return AdsManager::Instance()->IsInterstitialAvaiable(); }, 300));
    AdCounterManager& pacing = *AdCounterManager::Instance();
    ASSERT_TRUE(pacing.isTimerRunning);
    pacing.currentCounter = 0.05f;
    ASSERT_TRUE(game->until([&] { return game->visible("Advert Close"); }, 60));
    auto* interstitial = AdsManager::Instance()->_interstitialViewController.get();
    ASSERT_TRUE(interstitial && interstitial->IsShowing());
    game->frames(2);  // the advert's impression restarts the pacing count

    const std::vector<vec3> held = carPositions(world);
    ASSERT_GE(held.size(), 2u);
    const double raceTime = world.time().time;
    const float counter = pacing.currentCounter;
    key(SDLK_ESCAPE, true);  // the pause key, which must not reach the race under the advert
    game->frames(2);
    key(SDLK_ESCAPE, false);
    game->frames(88);
    EXPECT_EQ(largestMove(held, carPositions(world)), 0.0f) << "the race ran on under the advert";
    EXPECT_EQ(world.time().time, raceTime);
    EXPECT_FLOAT_EQ(pacing.currentCounter, counter);
    EXPECT_FALSE(pause->paused()) << "the pause key reached the race under the advert";

    // The close button: the game comes back in that frame, and the advert's closed event follows
    // in the next.
    const auto close = game->ui().findWidget("Advert Close");
    ASSERT_TRUE(close);
    pressThenRelease(close->windowPoint);
    game->frame();
    EXPECT_FALSE(world.suspended());
    EXPECT_FALSE(world.applicationPaused());
    EXPECT_TRUE(interstitial->IsShowing()) << "the closed event came in the resume's own frame";
    EXPECT_EQ(largestMove(held, carPositions(world)), 0.0f) << "the frame of the click began covered";
    game->frame();
    EXPECT_FALSE(interstitial->IsShowing());
    const std::vector<vec3> next = carPositions(world);
    EXPECT_GT(largestMove(held, next), 0.0f) << "the race did not go on";
    // One frame of 1/30 s at well under 100 m/s: the race goes on from where it stood.
    EXPECT_LT(largestMove(held, next), 100.0f / 30.0f);
    EXPECT_NEAR(world.time().time, raceTime + 1.0 / 30.0, 1e-4);
    game->frames(30);
    EXPECT_FALSE(pause->paused());
    EXPECT_TRUE(pacing.isTimerRunning);
    EXPECT_LT(pacing.currentCounter, counter);
}

}  // namespace
