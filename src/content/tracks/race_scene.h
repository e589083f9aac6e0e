#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace content {

namespace sounds {
class SoundBank;
}

/// Levels of the game, each a track file assets/tracks/levelN.json.
inline constexpr int kLevelCount = 8;

struct RaceSceneOptions {
    std::string dataDir = "assets";  // holds cars/ and tracks/
    bool touch = false;              // touch controls instead of the keyboard family
    bool visuals = true;             // meshes, materials and screens' pictures; off for headless races
    const sounds::SoundBank* sounds = nullptr;
};

/// The scene name of level n (0-based), as the level list holds it: "Level 1" for level 0.
std::string raceSceneName(int level);
/// The level of a race scene name, or -1.
int raceSceneLevel(const std::string& sceneName);

/// The player's cars in garage order, indexed by the saved "CarID": data file names.
const std::vector<std::string>& playerCarFiles();

/// Registers the race scene of one level: the track from its data file, six cars on the grid
/// (the player's chosen car on pole, five computer drivers), checkpoints, the path, speed zones,
/// wrong-way blockers, fly-by, chase, dashboard and minimap cameras, and the race screens.
void registerRaceScene(engine::World& world, int level, const RaceSceneOptions& options);
void registerRaceScenes(engine::World& world, const RaceSceneOptions& options);

}  // namespace content
