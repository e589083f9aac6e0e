/*
 * Splits the row's width evenly among the active children that have a rectangle, again on every
 * late update, so the row closes up when a child is hidden.
 */
#include "content/screens/shared_row.h"

#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"

namespace content {

void SharedRow::lateUpdate() {
    int shown = 0;
    for (engine::Transform* child : transform().children())
        if (child->object().activeSelf() && child->object().getComponent<engine::UiRect>()) ++shown;
    // Avoids dividing by zero below.
    if (shown == 0) return;
    // With a width of 400, a spacing of 16 and two children, each gets 192 and the centres land at
    // -104 and 104.
    const float each = (width - spacing * float(shown - 1)) / float(shown);
    float x = -0.5f * width + 0.5f * each;
    for (engine::Transform* child : transform().children()) {
        auto* rect = child->object().getComponent<engine::UiRect>();
        if (!child->object().activeSelf() || !rect) continue;
        rect->anchoredPosition.x = x;
        rect->sizeDelta.x = each;
        x += each + spacing;
    }
}

}  // namespace content
