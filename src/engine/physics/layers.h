#pragma once

#include <cstdint>

namespace engine {

/// Layer masks are one bit per object layer (0..31).
using LayerMask = std::uint32_t;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
/// What a ray hits unless told otherwise: every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(LayerMask{1} << kIgnoreRaycastLayer);

inline constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0;
}

}  // namespace engine
