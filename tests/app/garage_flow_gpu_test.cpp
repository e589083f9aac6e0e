// A new player's first visit to the garage through the real interface, from the splash on an
// empty data folder: first-run values, a purchase refused, free coins from a rewarded advert, a
// car and a track bought, the car painted and lowered, the race started. A second run on the same
// folder finds the coins, the ownership and the car as they were left.
#include "content/game_scenes.h"
#include "content/screens/garage_scene.h"
#include "content/tracks/race_scene.h"
#include "engine/gpu/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/storage/scratch_folder.h"
#include "frontend/car_loaders.h"
#include "frontend/keys/keys.h"
#include "services/connectivity_checker.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace engine;
namespace Keys = Korvath::Keys;

/// The game on `folder`, with keys or touch for input.
support::GameBoot boot(const std::filesystem::path& folder, bool touch) {
    return {.dataDir = folder, .width = 960, .height = 540, .touch = touch};
}

Colour shownPaint(support::BootedGame& game) {
    Object* car = game.world().findWithTag("Player");
    auto* paint = car ? car->getComponentInChildren<Korvath::Car_Color>() : nullptr;
    if (!paint) return Colour::clear();
    auto* renderer = paint->getComponent<MeshRenderer>();
    const vec4 v = renderer->materials[static_cast<std::size_t>(paint->materialIndex)]->getVector(
        ShaderIds::get().baseColour);
    return {v.x, v.y, v.z, v.w};
}

float shownRideHeight(support::BootedGame& game) {
    Object* car = game.world().findWithTag("Player");
    auto* ride = car ? car->getComponentInChildren<Korvath::Suspension_Loader>() : nullptr;
    return ride ? ride->transform().localPosition().y - ride->originalPosition.y : -99.0f;
}

class GarageFlow : public ::testing::TestWithParam<bool> {};

TEST_P(GarageFlow, ANewPlayerBuysCustomisesAndRacesAndTheNextRunFindsItAll) {
    const bool touch = GetParam();
    const engine::ScratchFolder folder("korvath-garage-flow");
    Colour painted;
    {
        support::BootedGame game(boot(folder.path(), touch));
        ASSERT_TRUE(game.ready());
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
        EXPECT_NE(game.prefs().getInt(Keys::level(1)), 3);

        // Watching the rewarded advert to its end pays 1000.
        ASSERT_TRUE(game.until([&] { return game.world().find<Korvath::Car_Color>() != nullptr; }, 10));
        game.tap("Watch Ads Offer Yes");
        ASSERT_TRUE(game.until([&] { return game.visible("Advert Close"); }, 300))
            << "no rewarded advert showed";
        for (int i = 0; i < 4 * 30; ++i)
            game.frame();
        game.tap("Advert Close");
        ASSERT_TRUE(game.until([&] { return game.prefs().getInt(Keys::TotalScores) == 2400; }, 60));
        EXPECT_EQ(game.text("Coins Label"), "2400");
        game.tap("Popup Close");

        game.tap("Level Card 1");
        game.tap("Level Purchase Yes");
        EXPECT_EQ(game.prefs().getInt(Keys::level(1)), 3);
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
        game.tap("Previous Car");

        // Paint the coupe blue and lower it.
        game.tap("Customise");
        game.tap("Paint 1");
        painted = shownPaint(game);
        EXPECT_EQ(game.prefs().getInt(Keys::carColor(1)), 1);
        game.tap("Ride Height");  // the middle of the slider: level with the body's own height
        EXPECT_NEAR(shownRideHeight(game), 0.0f, 0.02f);
        EXPECT_NEAR(game.prefs().getFloat(Keys::carSuspension(1)), 0.0f, 0.02f);
        game.tap("Customise Close");

        game.tap("Race");
        EXPECT_EQ(game.prefs().getInt(Keys::CarId), 1);
        EXPECT_EQ(game.prefs().getInt(Keys::LevelId), 0);
        ASSERT_TRUE(game.until([&] { return game.scene() != content::kGarageScene; }, 600))
            << "the race never loaded";
        EXPECT_EQ(game.scene(), content::raceSceneName(0));
        EXPECT_NE(game.world().find<ConnectivityChecker>(), nullptr) << "the race polls the connection";
    }
    {
        support::BootedGame again(boot(folder.path(), touch));
        ASSERT_TRUE(again.ready());
        again.reachGarage();
        EXPECT_EQ(again.prefs().getInt(Keys::TotalScores), 900);
        EXPECT_EQ(again.text("Coins Label"), "900");
        EXPECT_EQ(again.text("Level Card 1 Price"), "");
        again.tap("Level Card 0");
        EXPECT_EQ(again.text("Car Name"), "Coupe");
        EXPECT_EQ(shownPaint(again), painted);
        EXPECT_NEAR(shownRideHeight(again), 0.0f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Input, GarageFlow, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? std::string("Touch") : std::string("Keys"); });

}  // namespace
