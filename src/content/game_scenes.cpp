#include "content/game_scenes.h"

#include "engine/scene/world.h"

namespace content {

std::string registerGameScenes(engine::World& world) {
    (void)world;
    return "Splash";
}

}  // namespace content
