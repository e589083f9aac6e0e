/*
 * Turns pointer events on the base image into a stick position and moves the knob to match. A
 * press and a drag both go through OnDrag, and a release through OnPointerUp. The position is kept
 * between events, so a finger held still goes on steering.
 */
#include "vehicle/joystick.h"

#include "engine/scene/object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

#include <cmath>

namespace Korvath {

using engine::PointerEventType;

void Joystick::OnDrag(const engine::PointerEvent& event) {
    if (!background) return;
    auto* rect = background->getComponent<engine::UiRect>();
    if (!rect) return;
    engine::vec2 local;
    if (!rect->screenPointToLocalPoint(event.position, local)) return;
    const engine::vec2 size = rect->size();
    // A base of no size gives no direction rather than an infinite one.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // On a 100 by 100 base, (150, 200) becomes (1.5, 2), which is cut to (0.6, 0.8) and puts the
    // knob at (15, 20). Only lengths above 1 are normalised, so a zero vector is never divided.
    position = local / size;
    if (glm::length(position) > 1.0f) position = glm::normalize(position);
    if (handle)
        if (auto* knob = handle->getComponent<engine::UiRect>())
            knob->anchoredPosition = engine::vec2(position.x * size.x / 4.0f, position.y * size.y / 4.0f);
}

void Joystick::OnPointerUp(const engine::PointerEvent&) {
    // Without this reset the last direction would remain after the finger lifts.
    position = engine::vec2(0.0f);
    if (handle)
        if (auto* knob = handle->getComponent<engine::UiRect>()) knob->anchoredPosition = engine::vec2(0.0f);
}

unsigned Joystick::pointerEventMask() const {
    return engine::pointerEventBit(PointerEventType::PointerDown) |
           engine::pointerEventBit(PointerEventType::Drag) |
           engine::pointerEventBit(PointerEventType::PointerUp);
}

// A press is handled as a drag to where the finger went down.
void Joystick::onPointerEvent(PointerEventType type, const engine::PointerEvent& event) {
    // Whatever isn't a release is treated as a drag, so a type added to the mask above would need
    // its own case here.
    if (type == PointerEventType::PointerUp)
        OnPointerUp(event);
    else
        OnDrag(event);
}

}  // namespace Korvath
