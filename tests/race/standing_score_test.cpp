/*
 * Checks the text and numeric forms of a standing score, which joins two digits of lap, three of
 * checkpoint and 100000 less the distance to the next checkpoint, so that a larger number is
 * further ahead.
 */
#include "race/standing_score.h"

#include <gtest/gtest.h>

namespace Korvath {
namespace {

TEST(StandingScore, TextHasItsThreePieces) {
    struct Case {
        int lap, checkpoint;
        float distance;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0.0f + 123.5f, "0000099876.5"},
        {1, 2, 50.25f, "0100299949.75"},
        {12, 105, 1000.0f, "1210599000"},
        // Closer than 0.004 m the subtraction rounds to 100000: the piece keeps five digits.
        {1, 2, 0.001f, "0100299999.99"},
        {1, 2, 0.0f, "0100299999.99"},
        // Far from the next checkpoint the piece is padded to five digits.
        {1, 2, 95000.0f, "0100205000"},
        {1, 2, 250000.0f, "0100200000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatStandingScore(c.lap, c.checkpoint, c.distance), c.text)
            << c.lap << " " << c.checkpoint << " " << c.distance;
}

TEST(StandingScore, NearAheadOfFarAndNextCheckpointAheadOfBoth) {
    const double onLine = preciseStandingScore(formatStandingScore(1, 2, 0.001f));
    const double near = preciseStandingScore(formatStandingScore(1, 2, 5.0f));
    // A gate further on wins even from 99000 m away: 0100301000 against 0100299999.99.
    const double nextGate = preciseStandingScore(formatStandingScore(1, 3, 99000.0f));
    EXPECT_GT(onLine, near);
    EXPECT_GT(nextGate, onLine);
}

TEST(StandingScore, FloatTiesCarsApartThatThePreciseScoreSeparates) {
    const std::string ahead = formatStandingScore(3, 4, 1.0f);
    const std::string behind = formatStandingScore(3, 4, 15.0f);
    // Floats near 300 million lie 32 apart, so 300499999 and 300499985 both round to 300500000.
    // Order close cars by the precise score.
    EXPECT_EQ(standingScore(ahead), standingScore(behind));
    EXPECT_GT(preciseStandingScore(ahead), preciseStandingScore(behind));
}

}  // namespace
}  // namespace Korvath
