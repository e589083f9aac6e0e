/*
 * Pins a UI holder over a car late in each frame: it projects a point above the car through the
 * camera tagged MainCamera, then either hides the holder or sets its anchors to that viewport
 * position.
 */
#include "race/place_badge.h"

#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_rect.h"

namespace Korvath {

void Place_Badge::lateUpdate() {
    engine::UiRect* rect = holder.get();
    if (!rect) return;
    engine::Object* target = car.get();
    engine::Object* eye = world().findWithTag("MainCamera");
    engine::Camera* camera = eye ? eye->getComponent<engine::Camera>() : nullptr;
    bool shown =
        target && target->activeInHierarchy() && camera && camera->enabled() && eye->activeInHierarchy();
    engine::vec3 at(0.0f);
    if (shown) {
        const engine::Screen& screen = world().screen();
        const float aspect = camera->aspect({screen.renderWidth, screen.renderHeight});
        at = camera->worldToViewportPoint(
            target->transform().position() + engine::vec3(0.0f, heightAboveCar, 0.0f), aspect);
        // The 0.1 margin lets a badge slide past the screen edge before it is hidden: x = 1.05
        // still shows, 1.15 does not.
        shown = at.z > camera->nearClip && at.z < maxDistance && at.x > -0.1f && at.x < 1.1f &&
                at.y > -0.1f && at.y < 1.1f;
    }
    if (rect->object().activeSelf() != shown) rect->object().setActive(shown);
    if (!shown) return;
    rect->anchorMin = rect->anchorMax = engine::vec2(at.x, at.y);
    rect->anchoredPosition = engine::vec2(0.0f);
}

}  // namespace Korvath
