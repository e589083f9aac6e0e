#pragma once

// Keys of the saved settings and progress in the preferences store. Every key is spelled here
// once; game code names them through these constants and builders, never as literals.
//
// Conventions the values follow:
// - 3 means yes in FirstRun, Car + n (owned), Level + n (unlocked) and RenderTrees; every other
//   switch uses 1 for yes and 0 for no.
// - QualityLevel is read under two conventions at once: the front end treats it as the engine's
//   0-based quality index, device-quality detection as a 1-based level from 1 to 5.
// - An absent key reads as 0 or 0.0. QuenmarUmpConfig and QualityLevel are tested for presence.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Korvath::Keys {

/// The value of the flags that use 3 for yes.
inline constexpr int kYes3 = 3;

inline constexpr std::string_view FirstRun = "FirstRun";
inline constexpr std::string_view TargetFps = "Target FPS";
inline constexpr std::string_view OriginalX = "OriginalX";
inline constexpr std::string_view OriginalY = "OriginalY";
inline constexpr std::string_view ResQuality = "ResQuality";
inline constexpr std::string_view DifficultyLevel = "Difficulty Level";
inline constexpr std::string_view ControlType = "ControlType";
inline constexpr std::string_view QualityLevel = "QualityLevel";
inline constexpr std::string_view AccelSensibility = "accelSensibility";
inline constexpr std::string_view SteeringWheelSens = "SteeringWheelSens";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view ShowPositionUI = "ShowPositionUI";
inline constexpr std::string_view ShowLocalPosition = "ShowLocalPosition";
inline constexpr std::string_view RenderTrees = "RenderTrees";
inline constexpr std::string_view ShowFps = "Show_FPS";
inline constexpr std::string_view MotionBlur = "MotionBlur";
inline constexpr std::string_view DepthOfField = "DepthOfField";
inline constexpr std::string_view Ssr = "SSR";
inline constexpr std::string_view TotalScores = "TotalScores";
inline constexpr std::string_view CarId = "CarID";
inline constexpr std::string_view LevelId = "LevelID";
inline constexpr std::string_view TruckId = "TruckID";
inline constexpr std::string_view DynamicCamera = "Dynamic_Camera";
/// Advert personalisation consent: 1 personalised adverts allowed, 0 not; absent until stored.
inline constexpr std::string_view QuenmarUmpConfig = "QuenmarUmpConfig";

// Prefixes and suffixes of the key families.
inline constexpr std::string_view CarPrefix = "Car";
inline constexpr std::string_view LevelPrefix = "Level";
inline constexpr std::string_view AwardLevelPrefix = "Award_Level_";
inline constexpr std::string_view CarColorPrefix = "CarColor";
inline constexpr std::string_view TruckColorPrefix = "TruckColor";
inline constexpr std::string_view SuspensionSuffix = "Suspension";
inline constexpr std::string_view NeonSuffix = "Neon";
inline constexpr std::string_view RingSuffix = "Ring";
inline constexpr std::string_view RoofSuffix = "Roof";
inline constexpr std::string_view SpoilerSuffix = "Spoiler";

/// prefix + n in decimal without leading zeros + suffix.
inline std::string family(std::string_view prefix, int n, std::string_view suffix = {}) {
    std::string key(prefix);
    key += std::to_string(n);
    key += suffix;
    return key;
}

/// Car n owned when 3.
inline std::string car(int n) {
    return family(CarPrefix, n);
}
/// Level n unlocked when 3.
inline std::string level(int n) {
    return family(LevelPrefix, n);
}
/// Best place on level n: 0 gold, 1 silver, 2 bronze, 3 none.
inline std::string awardLevel(int n) {
    return family(AwardLevelPrefix, n);
}
inline std::string carColor(int n) {
    return family(CarColorPrefix, n);
}
inline std::string truckColor(int m) {
    return family(TruckColorPrefix, m);
}
/// Ride-height offset of car n, metres.
inline std::string carSuspension(int n) {
    return family(CarPrefix, n, SuspensionSuffix);
}
inline std::string carNeon(int n) {
    return family(CarPrefix, n, NeonSuffix);
}
inline std::string carRing(int n) {
    return family(CarPrefix, n, RingSuffix);
}
inline std::string carRoof(int n) {
    return family(CarPrefix, n, RoofSuffix);
}
inline std::string carSpoiler(int n) {
    return family(CarPrefix, n, SpoilerSuffix);
}
/// A designer-named part group of car n ("Car0Item 0").
inline std::string carItem(int n, std::string_view itemName) {
    return family(CarPrefix, n, itemName);
}

/// Every fixed key, for checks that no two share a spelling.
inline constexpr std::array kFixedKeys{
    FirstRun,          TargetFps,    OriginalX,        ResQuality,        OriginalY,     DifficultyLevel,
    ControlType,       QualityLevel, AccelSensibility, SteeringWheelSens, Music,         ShowPositionUI,
    ShowLocalPosition, RenderTrees,  ShowFps,          MotionBlur,        DepthOfField,  Ssr,
    TotalScores,       CarId,        LevelId,          TruckId,           DynamicCamera, QuenmarUmpConfig,
};

/// The number types the table keeps its values as.
enum class KeyType { Int, Float };

/// The fixed keys kept as floats; every other key of the table holds an int.
inline constexpr std::array kFloatKeys{AccelSensibility, SteeringWheelSens, Music};

/// What follows `prefix` and a decimal index at the start of `key`, or nothing when `key` does
/// not start so.
inline std::optional<std::string_view> afterIndex(std::string_view key, std::string_view prefix) {
    if (!key.starts_with(prefix)) return std::nullopt;
    key.remove_prefix(prefix.size());
    std::size_t digits = 0;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9')
        ++digits;
    if (digits == 0) return std::nullopt;
    return key.substr(digits);
}

/// The type a key of this table holds; nothing for a key the table does not name.
inline std::optional<KeyType> typeOf(std::string_view key) {
    for (std::string_view floatKey : kFloatKeys)
        if (key == floatKey) return KeyType::Float;
    for (std::string_view fixed : kFixedKeys)
        if (key == fixed) return KeyType::Int;
    // "Car" + n + any suffix: ride height, parts and designer-named groups; only the ride height
    // is a float. Ownership is "Car" + n alone.
    if (auto suffix = afterIndex(key, CarPrefix))
        return *suffix == SuspensionSuffix ? KeyType::Float : KeyType::Int;
    for (std::string_view prefix : {LevelPrefix, AwardLevelPrefix, CarColorPrefix, TruckColorPrefix}) {
        if (auto suffix = afterIndex(key, prefix); suffix && suffix->empty()) return KeyType::Int;
    }
    return std::nullopt;
}

}  // namespace Korvath::Keys
