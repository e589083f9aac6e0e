// A new player's first visit to the garage through the real interface, from the splash on an
// empty data folder: first-run values, a purchase refused, free coins from a rewarded advert, a
// car and a track bought, the car painted and lowered, the race started. A second run on the same
// folder finds the coins, the ownership and the car as they were left.
#include "app/game_runtime.h"
#include "content/game_scenes.h"
#include "content/screens/garage_scene.h"
#include "content/tracks/race_scene.h"
#include "engine/gpu/material.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui_system.h"
#include "frontend/car_loaders.h"
#include "frontend/keys/keys.h"
#include "services/connectivity_checker.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace engine;
namespace Keys = Korvath::Keys;

// Runs the whole game offscreen on a clock that only frame() moves, and plays it through named
// widgets. The tests wait with until(), act with tap() and read back what the interface, the car's
// objects and the preferences hold.
class Game {
  public:
    // A failed open is recorded with ADD_FAILURE, since a constructor cannot use the ASSERT
    // macros, and leaves runtime null. The other methods dereference runtime unchecked, so a test
    // must assert it first.
    Game(const std::filesystem::path& dataDir, bool touch) {
        platform::LaunchOptions options;
        options.width = 960;
        options.height = 540;
        options.touch = touch;
        options.dataDir = dataDir;
        // Shaders and assets are looked up under this folder, or under the working directory when
        // the variable is unset.
        const char* root = std::getenv("KORVATH_SOURCE_DIR");
        options.shadersDir = std::filesystem::path(root ? root : ".") / "shaders";
        options.assetsDir = std::filesystem::path(root ? root : ".") / "assets";
        std::string error;
        runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
        if (!runtime) {
            ADD_FAILURE() << error;
            return;
        }
        content = std::make_unique<content::GameContent>(runtime->world(), runtime->http());
        runtime->world().loadScene(content->firstScene());
    }

    World& world() { return runtime->world(); }
    Preferences& prefs() { return *world().service<Preferences>(); }

    // The clock moves a thirtieth of a second before the frame runs, so waits are counted in game
    // time, whatever the machine's speed: 120 frames are 4 seconds.
    void frame() {
        clock.advance(1.0 / 30.0);
        runtime->engine().runFrame();
    }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame, and a limit of 10 allows up to 11 tests.
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool visible(const std::string& name) { return runtime->ui().findWidget(name).has_value(); }
    // Waits up to 4 seconds of game time for the widget, then presses and releases at its centre
    // with one pointer id. Both runs use pointer samples here, whatever the touch option. A failed
    // ASSERT leaves only this method, so the test itself goes on.
    void tap(const std::string& name) {
        ASSERT_TRUE(until([&] { return visible(name); }, 120)) << name << " never showed";
        auto widget = runtime->ui().findWidget(name);
        ASSERT_TRUE(runtime->ui().reachable(*widget)) << name << " is covered";
        const vec2 at = widget->screenRect.centre();
        const PointerSample down{7, at, PointerSample::Phase::Down};
        const PointerSample up{7, at, PointerSample::Phase::Up};
        runtime->ui().processPointers(std::span(&down, 1));
        runtime->ui().processPointers(std::span(&up, 1));
        // Gives the interface a few frames to act on the tap before the caller looks at the
        // result.
        for (int i = 0; i < 3; ++i)
            frame();
    }
    // A missing widget yields a marker instead of an empty string, so a check for "" passes only
    // when the widget is there and blank.
    std::string text(const std::string& name) {
        auto widget = runtime->ui().findWidget(name);
        return widget ? widget->text : "<" + name + " not shown>";
    }
    void reachGarage() {
        ASSERT_TRUE(until([&] { return world().activeScene().name() == content::kGarageScene; }, 1200))
            << "the splash never handed over to the garage";
        for (int i = 0; i < 5; ++i)
            frame();
    }
    // Reads the colour from the material on the car's renderer, not from the saved choice, so it
    // shows that the paint was really applied.
    Colour shownPaint() {
        Object* car = world().findWithTag("Player");
        auto* paint = car ? car->getComponentInChildren<Korvath::Car_Color>() : nullptr;
        if (!paint) return Colour::clear();
        auto* renderer = paint->getComponent<MeshRenderer>();
        const vec4 v = renderer->materials[static_cast<std::size_t>(paint->materialIndex)]->getVector(
            ShaderIds::get().baseColour);
        return {v.x, v.y, v.z, v.w};
    }
    // Height relative to the body's original position. Without a car the result is -99, far
    // outside the 0.02 tolerance, so the check fails.
    float shownRideHeight() {
        Object* car = world().findWithTag("Player");
        auto* ride = car ? car->getComponentInChildren<Korvath::Suspension_Loader>() : nullptr;
        return ride ? ride->transform().localPosition().y - ride->originalPosition.y : -99.0f;
    }

    // Members are destroyed in reverse order: content, then the runtime whose world it was given,
    // then the clock. Keep this order.
    ManualClock clock;
    std::unique_ptr<app::GameRuntime> runtime;
    std::unique_ptr<content::GameContent> content;
};

class GarageFlow : public ::testing::TestWithParam<bool> {};

TEST_P(GarageFlow, ANewPlayerBuysCustomisesAndRacesAndTheNextRunFindsItAll) {
    const bool touch = GetParam();
    // The process id and the input kind keep parallel runs out of each other's data.
    const auto folder = std::filesystem::temp_directory_path() /
                        fmt::format("korvath-garage-flow-{}-{}", ::getpid(), touch ? "touch" : "keys");
    // A leftover folder would hold an earlier player's coins and break the first-run values.
    std::filesystem::remove_all(folder);
    Colour painted;
    {
        // The block closes this game before the second one opens the same folder.
        Game game(folder, touch);
        ASSERT_TRUE(game.runtime);
        game.reachGarage();
        EXPECT_NE(game.world().find<ConnectivityChecker>(), nullptr) << "the garage polls the connection";
        EXPECT_EQ(game.prefs().getInt(Keys::FirstRun), 3);
        EXPECT_EQ(game.text("Coins Label"), "1400");
        EXPECT_EQ(game.text("Level Card 1 Price"), "Price : 1500");

        // 1400 coins do not unlock a 1500 track: the advert offer instead.
        game.tap("Level Card 1");
        game.tap("Level Purchase Yes");
        EXPECT_TRUE(game.visible("Watch Ads Offer Yes"));
        EXPECT_EQ(game.prefs().getInt(Keys::TotalScores), 1400);
        // 3 is what the purchase further down stores under this key, so the track is still locked
        // here.
        EXPECT_NE(game.prefs().getInt(Keys::level(1)), 3);

        // Watching the rewarded advert to its end pays 1000.
        ASSERT_TRUE(game.until([&] { return game.world().find<Korvath::Car_Color>() != nullptr; }, 10));
        game.tap("Watch Ads Offer Yes");
        ASSERT_TRUE(game.until([&] { return game.visible("Advert Close"); }, 300))
            << "no rewarded advert showed";
        // Lets 4 seconds of game time pass before closing the advert.
        for (int i = 0; i < 4 * 30; ++i)
            game.frame();
        game.tap("Advert Close");
        ASSERT_TRUE(game.until([&] { return game.prefs().getInt(Keys::TotalScores) == 2400; }, 60));
        EXPECT_EQ(game.text("Coins Label"), "2400");
        game.tap("Popup Close");

        game.tap("Level Card 1");
        game.tap("Level Purchase Yes");
        EXPECT_EQ(game.prefs().getInt(Keys::level(1)), 3);
        // 2400 coins less the track's 1500.
        EXPECT_EQ(game.prefs().getInt(Keys::TotalScores), 900);

        // Track 0 is open: on to the cars. The third car costs 2500, too much now.
        game.tap("Level Card 0");
        game.tap("Next Car");
        game.tap("Next Car");
        game.tap("Race");
        EXPECT_TRUE(game.visible("Car Purchase Yes"));
        game.tap("Car Purchase Yes");
        EXPECT_TRUE(game.visible("Not Enough Coins Yes"));
        game.tap("Not Enough Coins No");
        // Two steps forward reached car 2; one back gives car 1, whose keys are checked below.
        game.tap("Previous Car");

        // Paint the coupe blue and lower it.
        game.tap("Customise");
        game.tap("Paint 1");
        painted = game.shownPaint();
        EXPECT_EQ(game.prefs().getInt(Keys::carColor(1)), 1);
        game.tap("Ride Height");  // the middle of the slider: level with the body's own height
        EXPECT_NEAR(game.shownRideHeight(), 0.0f, 0.02f);
        EXPECT_NEAR(game.prefs().getFloat(Keys::carSuspension(1)), 0.0f, 0.02f);
        game.tap("Customise Close");

        game.tap("Race");
        EXPECT_EQ(game.prefs().getInt(Keys::CarId), 1);
        EXPECT_EQ(game.prefs().getInt(Keys::LevelId), 0);
        ASSERT_TRUE(
            game.until([&] { return game.world().activeScene().name() != content::kGarageScene; }, 600))
            << "the race never loaded";
        EXPECT_EQ(game.world().activeScene().name(), content::raceSceneName(0));
        EXPECT_NE(game.world().find<ConnectivityChecker>(), nullptr) << "the race polls the connection";
    }
    {
        Game again(folder, touch);
        ASSERT_TRUE(again.runtime);
        again.reachGarage();
        EXPECT_EQ(again.prefs().getInt(Keys::TotalScores), 900);
        EXPECT_EQ(again.text("Coins Label"), "900");
        // The price label is still shown but blank, because the track is now owned.
        EXPECT_EQ(again.text("Level Card 1 Price"), "");
        again.tap("Level Card 0");
        // No car was stepped to in this run, so the choice came from the saved data.
        EXPECT_EQ(again.text("Car Name"), "Coupe");
        EXPECT_EQ(again.shownPaint(), painted);
        EXPECT_NEAR(again.shownRideHeight(), 0.0f, 0.02f);
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Input, GarageFlow, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? std::string("Touch") : std::string("Keys"); });

}  // namespace
