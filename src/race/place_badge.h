#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace engine {
class UiRect;
}

namespace Korvath {

/// Holds one car's place badges over the car on screen. The component sits on a full-screen
/// widget; its `holder` child carries the badges (which `Car_Position` switches) and is moved to
/// where the main camera sees the car's roof, or hidden when the car is behind the camera or
/// too far off to read.
class Place_Badge : public engine::Component {
  public:
    engine::Ref<engine::Object> car;
    engine::Ref<engine::UiRect> holder;
    float heightAboveCar = 2.2f;  // metres above the car's origin
    float maxDistance = 120.0f;   // metres from the camera beyond which the badge is hidden

    void lateUpdate() override;
};

}  // namespace Korvath
