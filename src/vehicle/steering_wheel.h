#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class UiGraphic;
class UiRect;
}  // namespace engine

namespace Korvath {

/// An on-screen steering wheel that turns with the finger and springs back when let go.
class SteeringWheel : public engine::Component {
  public:
    engine::Ref<engine::UiGraphic> UI_Element;
    engine::Ref<engine::UiRect> rectT;
    engine::vec2 centerPoint{0.0f};       // screen pixels
    float maximumSteeringAngle = 200.0f;  // degrees
    float wheelReleasedSpeed = 200.0f;    // degrees per second
    float wheelAngle = 0.0f;              // degrees, positive clockwise
    float wheelPrevAngle = 0.0f;
    bool wheelBeingHeld = false;

    float GetAngle() const { return wheelAngle; }
    /// -1..1; a wheel with no range reads 0.
    float GetClampedValue() const {
        return maximumSteeringAngle != 0.0f ? wheelAngle / maximumSteeringAngle : 0.0f;
    }

    void PressEvent(const engine::PointerEvent& eventData);
    void DragEvent(const engine::PointerEvent& eventData);
    void ReleaseEvent(const engine::PointerEvent& eventData);
    void InitEventsSystem();
    void UpdateRect();

    void start() override;
    void update() override;

  private:
    float pointerAngle(engine::vec2 position) const;
};

}  // namespace Korvath
