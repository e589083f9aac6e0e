/*
 * Finds the graphic's layout rectangle and turns local boxes into screen quads for the draw list.
 */
#include "engine/ui/ui_graphic.h"

#include "engine/scene/object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

UiRect* UiGraphic::rect() const {
    return object().getComponent<UiRect>();
}

void UiGraphic::addLocalRect(UiDrawList& list, const UiDrawContext& context, const UiBox& box,
                             const UiBox& uv, const Colour& colour) {
    // Corners and texture coordinates must share addQuad's order: bottom-left, top-left,
    // top-right, bottom-right.
    const vec2 local[4] = {box.min, {box.min.x, box.max.y}, box.max, {box.max.x, box.min.y}};
    const vec2 uvs[4] = {uv.min, {uv.min.x, uv.max.y}, uv.max, {uv.max.x, uv.min.y}};
    vec2 screen[4];
    for (int i = 0; i < 4; ++i)
        screen[i] = vec2(context.toScreen * vec4(local[i], 0.0f, 1.0f));
    list.addQuad(screen, uvs, colour);
}

}  // namespace engine
