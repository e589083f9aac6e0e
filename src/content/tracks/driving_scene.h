#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

namespace sounds {
class SoundBank;
}

struct DrivingSceneOptions {
    std::string dataDir = "assets";  // holds cars/ and tracks/
    std::string car = "coupe";       // data file name of the player's car when no saved "CarID" picks one
    bool touch = false;              // touch controls instead of the keyboard family
    const sounds::SoundBank* sounds = nullptr;
};

/// The name the level's driving scene is registered under ("Drive 0").
std::string drivingSceneName(int level);

/// Registers a scene with the level's track and the player's car (the saved "CarID", wearing
/// its garage choices) on pole, under control from
/// the first frame: chase and dashboard cameras, keyboard or touch input, nitro and skid marks.
/// The race scene replaces it once races exist.
void registerDrivingScene(engine::World& world, int level, DrivingSceneOptions options);

}  // namespace content
