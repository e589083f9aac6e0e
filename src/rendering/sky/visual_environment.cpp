/*
 * Places the planet for the sky: surface at the camera, at a manual centre, or touching the world
 * origin.
 */
#include "rendering/sky/visual_environment.h"

namespace Korvath {

vec4 VisualEnvironment::GetPlanetCenterRadius(const vec3& cameraPositionWS) const {
    float r = GetPlanetRadius();
    if (renderingSpace.value == RenderingSpace::Camera)
        return {cameraPositionWS.x, cameraPositionWS.y - r, cameraPositionWS.z, r};
    if (centerMode.value == PlanetMode::Manual) return {planetCenter.value * 1000.0f, r};
    // The default radius gives (0, -6378100, 0, 6378100), putting the ground at y = 0.
    return {0.0f, -r, 0.0f, r};
}

}  // namespace Korvath
