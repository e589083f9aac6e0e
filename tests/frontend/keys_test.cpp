/*
 * Checks the names under which progress and settings are saved, and the value type the key table
 * gives for a name. The first test covers uniqueness and the spelling of built names, the second
 * the lookup from a name back to its type.
 */
#include "frontend/keys/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

TEST(Keys, FixedKeysAreDistinctAndFamiliesNeverMeetThem) {
    std::set<std::string> seen;
    // insert reports false in second for a name already in the set, so a duplicate fails and is
    // printed.
    for (auto key : Korvath::Keys::kFixedKeys)
        EXPECT_TRUE(seen.insert(std::string(key)).second) << key;
    // Car suffixes begin with a letter, so "Car1" + suffix never reads as the ownership of car 1x.
    EXPECT_EQ(Korvath::Keys::carNeon(3), "Car3Neon");
    EXPECT_NE(Korvath::Keys::carSuspension(1), Korvath::Keys::car(10));
    EXPECT_EQ(Korvath::Keys::carItem(0, "Item 0"), "Car0Item 0");
    EXPECT_EQ(Korvath::Keys::awardLevel(10), "Award_Level_10");
}

TEST(Keys, EveryKeyOfTheTableHasTheTypeItIsKeptAs) {
    using Korvath::Keys::KeyType;
    namespace Keys = Korvath::Keys;
    // The last five names are near misses that must give no type: a family without its number,
    // trailing text after the number, or different letter case.
    const struct {
        std::string key;
        std::optional<KeyType> type;
    } cases[] = {
        {"TotalScores", KeyType::Int},
        {"Target FPS", KeyType::Int},
        {"Music", KeyType::Float},
        {"accelSensibility", KeyType::Float},
        {"SteeringWheelSens", KeyType::Float},
        {Keys::carSuspension(14), KeyType::Float},
        {Keys::car(12), KeyType::Int},
        {Keys::carNeon(3), KeyType::Int},
        {Keys::carItem(0, "Item 0"), KeyType::Int},
        {Keys::level(7), KeyType::Int},
        {Keys::awardLevel(10), KeyType::Int},
        {Keys::carColor(0), KeyType::Int},
        {Keys::truckColor(0), KeyType::Int},
        {"CarID", KeyType::Int},
        {"LevelID", KeyType::Int},
        {"QuenmarUmpConfig", KeyType::Int},
        {"Car", std::nullopt},
        {"CarSuspension", std::nullopt},
        {"Level7x", std::nullopt},
        {"music", std::nullopt},
        {"Award_Level_", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keys::typeOf(c.key), c.type) << c.key;
}

}  // namespace
