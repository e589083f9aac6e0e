#pragma once

#include "engine/core/handle.h"
#include "engine/gpu/material.h"
#include "engine/scene/component.h"

namespace engine {
class MeshRenderer;
}
namespace Korvath {
class TrubekController;
}

namespace content {

/// The lowest quality level's car shadow: a soft dark disc on the ground under a car, laid where
/// its wheels touch, turned with its heading and faded as wheels leave the ground. Lives on its own
/// object so it stays flat when the body rolls.
class CarBlobShadow : public engine::Component {
  public:
    engine::Ref<Korvath::TrubekController> car;
    float width = 2.2f;     // metres across the car
    float length = 4.8f;    // metres along it
    float opacity = 0.62f;  // at the centre with every wheel down
    float lift = 0.03f;     // metres above the ground, against depth fighting

    /// Adds the shadow object for a car to the car's scene.
    static CarBlobShadow& addTo(Korvath::TrubekController& car);
    /// Shows or hides the disc (the quality level decides).
    void setShown(bool shown);
    bool shown() const { return shown_; }

    void start() override;
    void lateUpdate() override;

  private:
    engine::MaterialPtr material_;
    bool shown_ = false;
};

}  // namespace content
