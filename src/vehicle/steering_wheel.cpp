/*
 * Turns pointer drags around a UI element into a steering angle and rotates the element to match.
 * On start it reads the range, registers the pointer handlers and computes centerPoint, from which
 * every pointer angle is measured. A press records the starting angle, each drag adds the change
 * since the last event, and update brings the wheel back to zero once it is released.
 */
#include "vehicle/steering_wheel.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "frontend/keys/keys.h"

#include <cmath>

namespace Korvath {

using engine::PointerEventType;
using engine::vec2;

namespace {
// Close to the centre a tiny movement swings the angle widely, so drags within this radius do not
// turn the wheel.
constexpr float kDeadZonePixels = 20.0f;
}

void SteeringWheel::start() {
    if (auto* prefs = world().service<engine::Preferences>())
        maximumSteeringAngle = prefs->getFloat(Keys::SteeringWheelSens);
    if (UI_Element) rectT = UI_Element->getComponent<engine::UiRect>();
    InitEventsSystem();
    UpdateRect();
}

void SteeringWheel::InitEventsSystem() {
    if (!UI_Element) return;
    engine::Object& target = UI_Element->object();
    auto* trigger = target.getComponent<engine::EventTrigger>();
    if (!trigger) trigger = &target.addComponent<engine::EventTrigger>();
    // The wheel may go before the trigger's object does: the handlers check it is still there.
    const engine::Ref<SteeringWheel> self(this);
    trigger->add(PointerEventType::PointerDown, [self](const engine::PointerEvent& e) {
        if (self) self->PressEvent(e);
    });
    trigger->add(PointerEventType::Drag, [self](const engine::PointerEvent& e) {
        if (self) self->DragEvent(e);
    });
    trigger->add(PointerEventType::PointerUp, [self](const engine::PointerEvent& e) {
        if (self) self->ReleaseEvent(e);
    });
}

// The midpoint of two opposite corners is the centre. It is stored, so it has to be computed again
// if the element moves or is resized.
void SteeringWheel::UpdateRect() {
    if (!rectT) return;
    const auto corners = rectT->worldCorners();
    centerPoint = (engine::worldToScreenPoint(corners[0]) + engine::worldToScreenPoint(corners[2])) * 0.5f;
}

// The angle is measured from straight up and has no sign: a pointer directly right and one
// directly left both read 90. The clamp stops rounding from pushing the cosine outside the domain
// of acos.
float SteeringWheel::pointerAngle(vec2 position) const {
    const vec2 d = position - centerPoint;
    if (glm::length(d) == 0.0f) return 0.0f;
    const float cosine = std::clamp(glm::dot(glm::normalize(d), vec2(0.0f, 1.0f)), -1.0f, 1.0f);
    return std::acos(cosine) * engine::kRadToDeg;
}

void SteeringWheel::PressEvent(const engine::PointerEvent& eventData) {
    wheelBeingHeld = true;
    // Without this the first drag would add the jump from wherever the previous touch ended.
    wheelPrevAngle = pointerAngle(eventData.position);
}

void SteeringWheel::DragEvent(const engine::PointerEvent& eventData) {
    const vec2 p = eventData.position;
    const float a = pointerAngle(p);
    if (glm::length(p - centerPoint) > kDeadZonePixels) {
        // Clockwise motion raises the angle on the right half and lowers it on the left, hence the
        // opposite signs. Going from 80 to 90 on the right adds 10, and so does going from 90 to
        // 80 on the left.
        if (p.x > centerPoint.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    // std::clamp needs its lower bound first, which a negative maximum would reverse.
    const float range = std::abs(maximumSteeringAngle);
    wheelAngle = std::clamp(wheelAngle, -range, range);
    // Stored inside the dead zone too, so leaving it does not add the whole angle crossed there.
    wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const engine::PointerEvent& eventData) {
    DragEvent(eventData);
    wheelBeingHeld = false;
}

void SteeringWheel::update() {
    if (!wheelBeingHeld && std::abs(wheelAngle) > 1e-5f) {
        const float step = wheelReleasedSpeed * world().time().deltaTime;
        // A remainder no larger than one step goes straight to zero instead of swinging past it.
        // At 200 degrees per second and 0.02 s frames the step is 4, so 10 becomes 6, 2, then 0.
        wheelAngle = std::abs(wheelAngle) <= step ? 0.0f : wheelAngle - std::copysign(step, wheelAngle);
    }
    if (rectT) rectT->transform().setLocalEulerAngles(engine::vec3(0.0f, 0.0f, -wheelAngle));
}

}  // namespace Korvath
