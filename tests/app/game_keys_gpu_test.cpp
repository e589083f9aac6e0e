// The keyboard's two keys that live outside the car's controls, over a run of the game as it ships:
// the developer's screenshot key keeps working after the splash, in the garage and in a race, and
// the start key starts a race with a fly-by as the start button does.
#include "engine/input/input.h"
#include "race/start_cutscene.h"
#include "services/screenshot_taker.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

/// Presses a key for one frame, as the platform reports it: down in one frame, up in the next.
class KeyPresses {
  public:
    explicit KeyPresses(support::BootedGame& game) : game_(game) {
        game.runtime->engine().setEventSource([this] {
            engine::Input& input = game_.runtime->engine().input();
            if (up_) input.keyEvent(*up_, false);
            up_.reset();
            if (down_) input.keyEvent(*down_, true);
            up_ = down_;
            down_.reset();
        });
    }
    ~KeyPresses() { game_.runtime->engine().setEventSource({}); }
    void press(engine::Key key) {
        down_ = key;
        game_.frames(3);
    }

  private:
    support::BootedGame& game_;
    std::optional<engine::Key> down_, up_;
};

int filesIn(const std::filesystem::path& folder) {
    int n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        ++n;
    return n;
}

TEST(GameKeys, TheScreenshotKeyWorksAfterTheSplashAndTheStartKeyStartsAFlyByRace) {
    support::BootedGame game({.width = 320, .height = 180});
    ASSERT_TRUE(game.ready());
    KeyPresses keys(game);
    game.reachGarage();

    auto* taker = game.world().find<ScreenshotTaker>();
    ASSERT_NE(taker, nullptr) << "no screenshot key in the garage";
    const std::filesystem::path folder = taker->folder();
    keys.press(engine::Key::I);
    EXPECT_EQ(filesIn(folder), 1) << "the garage";

    game.tap("Level Card 0");
    game.tap("Race");
    ASSERT_TRUE(game.until([&] { return game.visible("Skip Button"); }, 900));
    ASSERT_NE(game.world().find<ScreenshotTaker>(), nullptr) << "no screenshot key in the race";
    keys.press(engine::Key::I);
    EXPECT_EQ(filesIn(folder), 2) << "the race's fly-by";

    // The start key before the start panel is up does nothing.
    keys.press(engine::Key::F);
    game.frames(60);
    EXPECT_FALSE(game.visible("Counter 3"));

    game.tap("Skip Button");
    ASSERT_TRUE(game.until([&] { return game.visible("Start Button"); }, 120));
    EXPECT_TRUE(game.visible("Start Key Hint"));
    keys.press(engine::Key::F);
    ASSERT_TRUE(game.until([&] { return game.visible("Counter 3"); }, 120)) << "F did not start the race";
    EXPECT_FALSE(game.visible("Start Button"));
    // The key ends the fly-by as the button does: the chase camera takes over, and the start
    // panel stays down for the rest of the race.
    EXPECT_EQ(game.world().find<Korvath::Start_Cutscene>(), nullptr);
    game.frames(600);
    EXPECT_FALSE(game.visible("Start Button"));
}

}  // namespace
