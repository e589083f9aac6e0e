#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

#include <cmath>

namespace engine {
class UiImage;
}

namespace Korvath {

/// The on-screen thumb stick: its position follows the finger within the base's rectangle.
class Joystick : public engine::Component, public engine::PointerHandler {
  public:
    engine::Ref<engine::UiImage> background;
    engine::Ref<engine::UiImage> handle;
    engine::vec2 position{0.0f};  // each axis about -1..1, length at most 1

    /// position.x when its size is above minValue, else 0.
    float GetHorizontal(float minValue) const { return std::abs(position.x) > minValue ? position.x : 0.0f; }

    void OnDrag(const engine::PointerEvent& event);
    void OnPointerUp(const engine::PointerEvent& event);

    unsigned pointerEventMask() const override;
    void onPointerEvent(engine::PointerEventType type, const engine::PointerEvent& event) override;
};

}  // namespace Korvath
