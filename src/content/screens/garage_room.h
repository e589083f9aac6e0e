#pragma once

namespace engine {
class Scene;
}

namespace content::screens {

/// The showroom around the turntable: walls, ceiling and its light panels, the lamps that light
/// the car and the room, and a few workshop furnishings along the walls. Built from our own
/// primitives as a handful of meshes, so the whole room costs a few draw calls.
struct GarageRoom {
    float halfWidth = 12.0f;  // metres from the turntable to each wall's inner face
    float height = 6.5f;      // metres, floor to ceiling
    float lampIntensity = 2.2f;
    float lampRange = 16.0f;  // metres

    void build(engine::Scene& scene) const;
};

}  // namespace content::screens
