#include "frontend/keys/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Keys, FixedKeysAreDistinctAndFamiliesNeverMeetThem) {
    std::set<std::string> seen;
    for (auto key : Korvath::Keys::kFixedKeys)
        EXPECT_TRUE(seen.insert(std::string(key)).second) << key;
    // Car suffixes begin with a letter, so "Car1" + suffix never reads as the ownership of car 1x.
    EXPECT_EQ(Korvath::Keys::carNeon(3), "Car3Neon");
    EXPECT_NE(Korvath::Keys::carSuspension(1), Korvath::Keys::car(10));
    EXPECT_EQ(Korvath::Keys::carItem(0, "Item 0"), "Car0Item 0");
    EXPECT_EQ(Korvath::Keys::awardLevel(10), "Award_Level_10");
}

}  // namespace
