#pragma once

#include <cstdint>

namespace engine {

/// Names of GL objects belong to the context that made them. Each device takes a new generation
/// and resources remember the one their names came from, so a resource met by a later device
/// (a second runtime in one process: tests, tools) is made again instead of using, or deleting,
/// a name that means something else there. 0 means no device is live.
std::uint32_t liveGlGeneration();
std::uint32_t beginGlGeneration();
void endGlGeneration(std::uint32_t generation);

}  // namespace engine
