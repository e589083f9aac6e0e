/*
 * Hands out rising generation numbers from a counter; ending one that a later begin has replaced
 * leaves the later one live.
 */
#include "engine/gpu/gl_generation.h"

namespace engine {
namespace {
std::uint32_t live = 0;
std::uint32_t last = 0;
}  // namespace

std::uint32_t liveGlGeneration() {
    return live;
}

std::uint32_t beginGlGeneration() {
    live = ++last;
    return live;
}

void endGlGeneration(std::uint32_t generation) {
    if (live == generation) live = 0;
}

}  // namespace engine
