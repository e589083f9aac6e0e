#include "engine/ui/canvas.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace engine {

float Canvas::scaleFor(vec2 screen, vec2 reference, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    return std::exp2(lerp(byWidth, byHeight, match));
}

bool Canvas::isRoot() const {
    for (const Transform* t = object().transform().parent(); t; t = t->parent())
        if (t->object().getComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = object().transform().parent(); t; t = t->parent())
        if (Canvas* c = t->object().getComponent<Canvas>()) root = c;
    return *root;
}

float Canvas::scaleFactor() const {
    const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
    const Screen& screen = object().scene().world().screen();
    return scaleFor(vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)),
                    root.referenceResolution, root.matchWidthOrHeight);
}

}  // namespace engine
