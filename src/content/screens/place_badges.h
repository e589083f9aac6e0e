#pragma once

namespace engine {
class Object;
}

namespace content::screens {

/// Six glowing place numbers above the car's roof, one for each place, all hidden: the car's
/// Car_Position shows the one of its place when place badges are switched on. Each turns to
/// face the camera. `roofHeight` is metres above the car's origin.
void addPlaceBadges(engine::Object& car, float roofHeight);

}  // namespace content::screens
