#pragma once

#include "engine/core/maths.h"

#include <cstdint>

namespace Korvath {

/// One celestial body as the sky shaders see it (filled for the sun). Metres and radians.
struct CelestialBodyData {
    engine::vec3 color{0.0f};  ///< radiance colour, linear
    float radius = 0.0f;
    engine::vec3 forward{0.0f};  ///< the light's forward axis (the way its light travels)
    float distanceFromCamera = 0.0f;
    engine::vec3 right{0.0f};
    float angularRadius = 0.0f;
    engine::vec3 up{0.0f};
    std::int32_t type = 0;  ///< 0 for the sun
    engine::vec3 surfaceColor{0.0f};
    float earthshine = 0.0f;
    engine::vec4 surfaceTextureScaleOffset{0.0f};
    engine::vec3 sunDirection{0.0f};
    float flareCosInner = 0.0f;
    float flareCosOuter = 0.0f;
    float flareSize = 0.0f;
    engine::vec3 flareColor{0.0f};
    float flareFalloff = 0.0f;
    bool operator==(const CelestialBodyData&) const = default;
};

}  // namespace Korvath
