#pragma once

#include <string>

namespace engine {
class World;
}

namespace content {

/// Registers every scene of the game with the world: the splash, the garage and the race scenes,
/// each built from assets/. Returns the name of the scene the game starts in.
std::string registerGameScenes(engine::World& world);

}  // namespace content
