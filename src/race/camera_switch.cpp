/*
 * Holds camera behaviours for the race: presets copied into a chase camera, an orbit around a
 * target and a debug drawing of a camera path. The presets work by overwriting fields of a follow
 * camera that start looks up in the world, so that camera must exist by then to be affected.
 */
#include "race/camera_switch.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "race/debug_lines.h"
#include "race/smooth_follow.h"
#include "race/smooth_follow2.h"

namespace Korvath {

// An index outside the list leaves the camera's own settings alone. Only the numbers are applied
// here; SwitchTarget is called from NextCamera.
void CameraSwitch::start() {
    smoothFollow = world().find<SmoothFollow2>();
    if (smoothFollow && currentCamera >= 0 && currentCamera < static_cast<int>(cameraView.size()))
        apply(cameraView[static_cast<std::size_t>(currentCamera)]);
}

// Uses smoothFollow without a test, so callers must check it first, as both do.
void CameraSwitch::apply(const CameraView& view) {
    smoothFollow->smooth = view.Smooth;
    smoothFollow->distance = view.Distance;
    smoothFollow->height = view.Height;
    smoothFollow->Angle = view.Angle;
}

void CameraSwitch::NextCamera() {
    if (cameraView.empty() || !smoothFollow) {
        engine::logError("{}: CameraSwitch needs at least one view and a chase camera", object().name());
        return;
    }
    // Wraps after the last view: with three views the index goes 0, 1, 2, 0. An index already past
    // the end also returns to 0.
    currentCamera = currentCamera >= static_cast<int>(cameraView.size()) - 1 ? 0 : currentCamera + 1;
    const CameraView& view = cameraView[static_cast<std::size_t>(currentCamera)];
    apply(view);
    smoothFollow->SwitchTarget(view.DashboardCamera);
}

void CustomCameraView::start() {
    if (auto* follow = world().find<SmoothFollow>()) {
        follow->distance = distance;
        follow->height = height;
        follow->offset = engine::vec3(0.0f, heightOffset, 0.0f);
    }
    // Both kinds of camera are set if both exist. Here heightOffset goes into Angle, whereas for
    // SmoothFollow it is the vertical part of the offset.
    if (auto* follow = world().find<SmoothFollow2>()) {
        follow->distance = distance;
        follow->height = height;
        follow->Angle = heightOffset;
    }
}

void CameraRotator::update() {
    if (!target) return;
    // Scaling by the frame time keeps the turning rate the same at any frame rate.
    transform().rotateAround(target->transform().position(), engine::vec3(0, 1, 0),
                             speed * world().time().deltaTime);
}

void Track_Camera_Manager::update() {
    if (!DebugLines::enabled()) return;
    const engine::Colour green(0.0f, 1.0f, 0.0f), yellow(1.0f, 1.0f, 0.0f);
    // Begins at 1 because each entry is joined to the one before it, so entry 0 gets no sphere and
    // a list of one draws nothing. An empty entry leaves a gap in the path on both sides.
    for (std::size_t i = 1; i < cameraList.size(); ++i) {
        const engine::Transform* here = cameraList[i].get();
        const engine::Transform* before = cameraList[i - 1].get();
        if (here) DebugLines::sphere(here->position(), 1.0f, green);
        if (here && before) DebugLines::line(before->position(), here->position(), yellow);
    }
}

}  // namespace Korvath
