// A car or track file that cannot be used, met on the way into the garage or into a race: the
// player is told which file and field in the popup and is left on a screen that answers, and
// once the file is put right the same controls go on.
#include "content/game_scenes.h"
#include "content/screens/garage_scene.h"
#include "content/tracks/race_scene.h"
#include "engine/storage/scratch_folder.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// A copy of the shipped assets that a test may break and mend.
class EditableAssets {
  public:
    EditableAssets() { fs::copy(support::sourceDir() / "assets", dir(), fs::copy_options::recursive); }
    fs::path dir() const { return folder_.path() / "assets"; }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir() / relative, std::ios::trunc) << text;
    }
    void remove(const std::string& relative) const { fs::remove(dir() / relative); }
    void restore(const std::string& relative) const {
        fs::copy_file(support::sourceDir() / "assets" / relative, dir() / relative,
                      fs::copy_options::overwrite_existing);
    }

  private:
    engine::ScratchFolder folder_{"korvath-assets"};
};

support::GameBoot boot(const EditableAssets& assets) {
    return {.assetsDir = assets.dir(), .width = 960, .height = 540};
}

bool showsPopup(support::BootedGame& game) {
    return game.visible("Popup Close");
}

TEST(LoadFailure, ABrokenCarFileStopsTheSplashWithItsFieldAndTheSplashTriesAgainOnceClosed) {
    const EditableAssets assets;
    // A car the player never picks on a first visit still breaks the garage's load.
    std::ifstream shipped(support::sourceDir() / "assets/cars/hypercar.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const auto mass = text.find("\"mass\":");
    ASSERT_NE(mass, std::string::npos);
    text.replace(mass, 7, "\"mass\": \"heavy\", \"unused\":");
    assets.write("cars/hypercar.json", text);

    support::BootedGame game(boot(assets));
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(game.until([&] { return showsPopup(game); }, 900)) << "the failed load was never shown";
    EXPECT_EQ(game.text("Info Text"), "cars/hypercar.json: handling.mass: expected a number");
    EXPECT_TRUE(game.until([&] { return game.text("Loading Message") == "Loading failed"; }, 3))
        << game.text("Loading Message");
    EXPECT_EQ(game.scene(), "Splash");
    game.keep("load_failure_splash", game.pixels());

    // Closed while the file is still broken: the splash tries again and says so again.
    game.tap("Popup Close");
    ASSERT_TRUE(game.until([&] { return showsPopup(game); }, 900)) << "no second try";
    EXPECT_EQ(game.scene(), "Splash");

    assets.restore("cars/hypercar.json");
    game.tap("Popup Close");
    game.reachGarage();
    EXPECT_FALSE(showsPopup(game));
}

TEST(LoadFailure, AMissingTrackFileLeavesThePlayerInTheGarageWithTheFileNamed) {
    const EditableAssets assets;
    support::BootedGame game(boot(assets));
    ASSERT_TRUE(game.ready());
    game.reachGarage();
    assets.remove("tracks/level0.json");

    game.tap("Level Card 0");
    game.tap("Race");
    ASSERT_TRUE(game.until([&] { return showsPopup(game); }, 300)) << "the failed race load was never shown";
    EXPECT_EQ(game.text("Info Text"), "tracks/level0.json: cannot open the file");
    EXPECT_FALSE(game.visible("Loading Text")) << "the loading overlay stayed up";
    game.keep("load_failure_garage", game.pixels());
    game.tap("Popup Close");
    EXPECT_EQ(game.scene(), content::kGarageScene);

    // The garage still answers, and the same button races once the file is back.
    game.tap("Next Car");
    game.tap("Previous Car");
    assets.restore("tracks/level0.json");
    game.tap("Race");
    ASSERT_TRUE(game.until([&] { return game.scene() == content::raceSceneName(0); }, 600));
}

}  // namespace
