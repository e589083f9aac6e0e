#include "race_fixture.h"

#include "engine/core/log.h"
#include "frontend/keys/keys.h"
#include "race/standing_score.h"
#include "race/start_finish_ui.h"

#include <gtest/gtest.h>

namespace Korvath::testing {
namespace {

using Names = std::vector<std::string>;

TEST(RaceStandings, BeforeAnyReportLaterSpawnedCarsRankFirst) {
    RaceFixture race(2);
    EXPECT_EQ(race.standings(), (Names{"Racer 2", "Racer 1", "Player"}));
}

TEST(RaceStandings, OrderedByFullPrecisionAndEqualScoresByLaterSpawn) {
    RaceFixture race(2);
    // Lap 3, same checkpoint: 1 m and 15 m to go read as the same 32-bit float.
    race.race->Update_Position(0, formatStandingScore(3, 4, 1.0f));
    race.race->Update_Position(1, formatStandingScore(3, 4, 15.0f));
    race.race->Update_Position(2, formatStandingScore(3, 4, 15.0f));
    EXPECT_EQ(race.race->positions[0]->Position, race.race->positions[1]->Position);
    EXPECT_EQ(race.standings(), (Names{"Player", "Racer 2", "Racer 1"}));
    EXPECT_EQ(race.progress(0).currentPosition, 0);
}

TEST(RaceStandings, SavedCarOutsideTheListRacesCarZeroWithAWarning) {
    engine::Log::resetCounts();
    RaceFixture race(1, 4, 3, 7);
    EXPECT_EQ(engine::Log::warnings(), 1);
    EXPECT_EQ(race.car(0).name(), "Player");
    EXPECT_TRUE(race.car(0).compareTag("Player"));
}

TEST(RaceProgress, LapIsArmedAtTheHalfwayCheckpoint) {
    struct Case {
        int checkpoints, armedAt;
    };
    for (Case c : {Case{7, 3}, Case{8, 4}}) {
        RaceFixture race(0, c.checkpoints);
        race.enter(0, 0);  // from the grid: the first crossing counts lap 1
        EXPECT_EQ(race.progress(0).currentLap, 1);
        race.enter(0, 0);  // the line again without the halfway gate: no lap
        EXPECT_EQ(race.progress(0).currentLap, 1);
        race.enter(0, c.armedAt - 1);
        EXPECT_FALSE(race.progress(0).canPassLap) << c.checkpoints;
        race.enter(0, c.armedAt);
        EXPECT_TRUE(race.progress(0).canPassLap) << c.checkpoints;
        race.enter(0, c.checkpoints - 1);
        EXPECT_EQ(race.progress(0).nextCheckpoint.get(), race.track->checkpoints[0].get());
        race.enter(0, 0);
        EXPECT_EQ(race.progress(0).currentLap, 2);
    }
}

/// Adds a finish panel to the scene so the award is paid.
Start_Finish_UI& addFinishPanel(RaceFixture& race) {
    engine::Object& panel = race.world.activeScene().createObject("Finish Panel");
    return panel.addComponent<Start_Finish_UI>();
}

TEST(RaceFinish, PaysOnceHoweverOftenThePlayerCrossesAfterwards) {
    RaceFixture race(1, 4, 1);
    addFinishPanel(race);
    race.frames(1);
    race.enter(0, 0);
    race.lap(0);  // lap count 2 > 1 lap: the finish
    race.frames(2);
    EXPECT_TRUE(race.race->raceFinished());
    EXPECT_EQ(race.race->finishPlace(), 0);
    EXPECT_EQ(race.prefs->getInt(Keys::TotalScores), 3000);
    // The computer keeps driving the player's car round.
    race.lap(0);
    race.lap(0);
    race.frames(2);
    EXPECT_EQ(race.prefs->getInt(Keys::TotalScores), 3000);
}

TEST(RaceFinish, PlaceIsTheOrderOfCrossingEvenBetweenTwoReports) {
    RaceFixture race(2, 4, 1);
    addFinishPanel(race);
    race.frames(1);
    for (int carIndex : {0, 1, 2})
        race.enter(carIndex, 0);
    // Racer 2 crosses just before the player, with no standings report in between, and the
    // player's score still reads ahead of it.
    race.lap(2);
    race.frames(1);
    race.race->Update_Position(0, formatStandingScore(1, 3, 1.0f));
    race.lap(0);
    race.frames(1);
    EXPECT_EQ(race.race->finishPlace(), 1);
    EXPECT_EQ(race.prefs->getInt(Keys::TotalScores), 2000);
    EXPECT_EQ(race.standings().front(), "Racer 2");
}

TEST(RaceFinish, CrossingsToldInOneStepAreOrderedByDistancePastTheLine) {
    RaceFixture race(1, 4, 1);
    addFinishPanel(race);
    race.frames(1);
    race.enter(0, 0);
    race.enter(1, 0);
    race.car(0).transform().setPosition(engine::vec3(0.0f, 0.0f, 0.5f));
    race.car(1).transform().setPosition(engine::vec3(0.0f, 0.0f, 2.0f));
    race.lap(0);  // told first, but the racer is further past the line
    race.lap(1);
    race.frames(1);
    EXPECT_EQ(race.race->finishPlace(), 1);
}

TEST(RaceFinish, FourthOrLowerGetsNoAward) {
    RaceFixture race(4, 4, 1);
    addFinishPanel(race);
    race.frames(1);
    for (int carIndex = 0; carIndex < 5; ++carIndex)
        race.enter(carIndex, 0);
    for (int carIndex : {1, 2, 3, 4, 0}) {
        race.lap(carIndex);
        race.frames(1);
    }
    race.frames(1);
    EXPECT_EQ(race.race->finishPlace(), 3);
    EXPECT_EQ(race.prefs->getInt(Keys::TotalScores), 0);
}

}  // namespace
}  // namespace Korvath::testing
