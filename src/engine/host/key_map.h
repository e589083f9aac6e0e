#pragma once

#include "engine/input/input.h"

#include <cstdint>

namespace engine {

/// The engine's key for an SDL key code (what the layout prints on the key), or Key::Unknown.
Key keyFromSdl(std::int32_t sdlKeycode);

}  // namespace engine
