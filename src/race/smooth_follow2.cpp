/*
 * Adapts the shared orbit camera for two uses: a chase view that can swap its target for a
 * dashboard point, showing the car's steering wheel with it, and a minimap view that picks the
 * plain renderer.
 */
#include "race/smooth_follow2.h"

#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "vehicle/trubek_controller.h"

namespace Korvath {

void SmoothFollow2::onTargetFound(engine::Object& car) {
    if (auto* controller = car.getComponent<TrubekController>(); controller && controller->steeringWheel)
        steeringWheel = &controller->steeringWheel->object();
    // Hidden at first, until SwitchTarget() selects the dashboard view.
    if (steeringWheel) steeringWheel->setActive(false);
}

void SmoothFollow2::SwitchTarget(bool dashboardCamera) {
    dashboardCameraMode = dashboardCamera;
    engine::Object* followed = dashboardCamera ? scene().findObject("Dashboard Camera") : nullptr;
    // Also the fallback when the scene has no dashboard object; the mode flag and the wheel still
    // follow the request.
    if (!followed) followed = world().findWithTag("Player");
    target = followed ? &followed->transform() : nullptr;
    if (steeringWheel) steeringWheel->setActive(dashboardCameraMode);
}

void Minimap_Camera::onTargetFound(engine::Object&) {
    // Our renderer is forward already; the minimap draws with the plain one, without features.
    if (auto* camera = getComponent<engine::Camera>()) camera->plainRenderer = true;
}

}  // namespace Korvath
