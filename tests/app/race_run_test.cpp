#include "app/race_run.h"

#include "content/tracks/race_scene.h"
#include "support/source_dir.h"

#include <gtest/gtest.h>

namespace app {
namespace {

std::filesystem::path assets() {
    return support::sourceDir() / "assets";
}

RaceRunOptions options(int level, std::uint64_t seed, double seconds) {
    RaceRunOptions o;
    o.level = level;
    o.seed = seed;
    o.maxSeconds = seconds;
    o.assetsDir = assets();
    return o;
}

// The same seed and frame time give the same race, to the bit; another seed changes the
// opponents' speed caps and so the race.
TEST(RaceRun, TheSameSeedGivesTheSameState) {
    const RaceReport a = runHeadlessRace(options(1, 7, 25.0));
    const RaceReport b = runHeadlessRace(options(1, 7, 25.0));
    const RaceReport c = runHeadlessRace(options(1, 8, 25.0));
    EXPECT_EQ(a.stateHash, b.stateHash);
    EXPECT_NE(a.stateHash, c.stateHash);
    EXPECT_GT(a.raceSeconds, 20.0) << "the race was not released";
}

TEST(RaceRun, AnUnknownLevelIsRefused) {
    EXPECT_THROW(runHeadlessRace(options(content::kLevelCount, 1, 1.0)), std::invalid_argument);
    EXPECT_THROW(runHeadlessRace(options(-1, 1, 1.0)), std::invalid_argument);
}

// One seed a level, driven by the computer from the grid: every car does its three laps, the
// player's too, nobody leaves the world and the log stays clean. The full sweep over seeds and
// frame rates is scripts/race-sweep.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, ThePlayersCarAndEveryOtherFinish) {
    RaceRunOptions o = options(GetParam(), 1, 900.0);
    o.fps = 30;
    const RaceReport r = runHeadlessRace(o);
    EXPECT_EQ(r.errors, 0);
    ASSERT_EQ(r.cars.size(), 6u);
    EXPECT_TRUE(r.cars[0].finished) << "the player's car did not finish";
    for (const CarReport& car : r.cars) {
        EXPECT_TRUE(car.finished) << car.name;
        EXPECT_FALSE(car.leftWorld) << car.name;
        EXPECT_GT(car.bestLap, 0.0) << car.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, content::kLevelCount));

}  // namespace
}  // namespace app
