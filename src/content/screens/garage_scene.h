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

inline constexpr const char* kGarageScene = "Garage";

struct GarageSceneOptions {
    std::string dataDir = "assets";  // holds cars/ and tracks/
    const sounds::SoundBank* sounds = nullptr;
    /// The race scene of each level, in level order.
    std::vector<std::string> levelScenes;
};

/// Registers the garage: the showroom with its orbiting camera over a reflective floor, the level
/// cards, the car browser, customisation, settings, free coins and the exit menu.
void registerGarageScene(engine::World& world, GarageSceneOptions options);

}  // namespace content
