#pragma once

#include "engine/core/handle.h"
#include "engine/scene/object.h"

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace Korvath {

/// Shows `panel` and starts loading `scene` in the background. The panel comes down again when
/// the load cannot start or fails, so the player is left on a screen that still answers (the
/// popup tells them why).
void loadBehind(engine::World& world, const std::string& scene, const engine::Ref<engine::Object>& panel,
                std::string_view caller);

}  // namespace Korvath
