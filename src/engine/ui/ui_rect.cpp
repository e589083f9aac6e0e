/*
 * Computes where a widget lies by walking up its parents to a root canvas or the screen, then
 * combining anchors, pivot, rotation and scale on the way back down. Nothing is cached here: each
 * call to placement repeats the walk, and the corner, bounds and hit-test functions build on it.
 */
#include "engine/ui/ui_rect.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// Puts the local origin at the screen's centre. At 1920 pixels wide and scale 2 the rectangle
// spans -480 to 480 units, which map to pixels 0 to 1920. The scale must not be zero, since the
// size is divided by it.
UiRect::Placement screenPlacement(const Object& object, float scale) {
    const Screen& screen = object.scene().world().screen();
    const vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
    const vec2 size = pixels / scale;
    UiRect::Placement p;
    p.toScreen = glm::translate(mat4(1.0f), vec3(pixels * 0.5f, 0.0f)) *
                 glm::scale(mat4(1.0f), vec3(scale, scale, 1.0f));
    p.rect = {-size * 0.5f, size * 0.5f};
    return p;
}

/// The placement children of `object` are laid out in: a root canvas covers the screen, a rect
/// is its own placement, and an object with neither passes its parent's through.
UiRect::Placement placementOf(const Object& object) {
    const Canvas* canvas = object.getComponent<Canvas>();
    if (canvas && canvas->isRoot()) return screenPlacement(object, canvas->scaleFactor());
    if (const UiRect* r = object.getComponent<UiRect>()) return r->placement();
    if (const Transform* parent = object.transform().parent()) return placementOf(parent->object());
    return screenPlacement(object, 1.0f);
}

}  // namespace

UiRect* UiRect::parentRect() const {
    const Transform* parent = object().transform().parent();
    return parent ? parent->object().getComponent<UiRect>() : nullptr;
}

UiRect::Placement UiRect::placement() const {
    const Canvas* canvas = object().getComponent<Canvas>();
    if (canvas && canvas->isRoot()) return screenPlacement(object(), canvas->scaleFactor());

    const Transform* up = object().transform().parent();
    const Placement parent = up ? placementOf(up->object()) : screenPlacement(object(), 1.0f);
    const vec2 lo = parent.rect.at(anchorMin);
    const vec2 hi = parent.rect.at(anchorMax);
    // sizeDelta is added to the span between the anchors: anchors at 0.25 and 0.75 of a parent 200
    // wide give 100, and a delta of 20 makes the width 120. With equal anchors it is the size
    // itself.
    const vec2 size = hi - lo + sizeDelta;
    const vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;

    const Transform& t = object().transform();
    Placement p;
    // Points are scaled, rotated and then moved to the pivot point, so the widget turns and grows
    // about its pivot.
    p.toScreen = parent.toScreen * glm::translate(mat4(1.0f), vec3(pivotPoint, 0.0f)) *
                 glm::mat4_cast(t.localRotation()) * glm::scale(mat4(1.0f), t.localScale());
    p.rect = {-pivot * size, (vec2(1.0f) - pivot) * size};
    return p;
}

std::array<vec3, 4> UiRect::worldCorners() const {
    const Placement p = placement();
    const UiBox& r = p.rect;
    const vec2 local[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    std::array<vec3, 4> out{};
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = vec3(p.toScreen * vec4(local[i], 0.0f, 1.0f));
    return out;
}

// A rotated widget gets the upright box around its corners, which covers more than the widget
// itself.
UiBox UiRect::screenRect() const {
    const auto corners = worldCorners();
    UiBox box{vec2(corners[0]), vec2(corners[0])};
    for (const vec3& c : corners) {
        box.min = glm::min(box.min, vec2(c));
        box.max = glm::max(box.max, vec2(c));
    }
    return box;
}

bool UiRect::screenPointToLocalPoint(vec2 screenPoint, vec2& localPoint) const {
    const mat4 m = placement().toScreen;
    // Cast a ray straight into the screen and meet the widget's plane.
    const vec3 origin(m[3]);
    const vec3 normal = glm::cross(vec3(m[0]), vec3(m[1]));
    // A plane seen edge-on, or collapsed by a zero scale, has no single meeting point with the
    // ray; localPoint is then left unchanged. Comparing against the normal's length keeps the test
    // independent of scale.
    if (std::abs(normal.z) < 1e-6f * glm::length(normal) || glm::length(normal) == 0.0f) return false;
    const vec3 rayStart(screenPoint, 0.0f);
    const float along = glm::dot(origin - rayStart, normal) / normal.z;
    const vec3 hit = rayStart + vec3(0.0f, 0.0f, along);
    localPoint = vec2(glm::inverse(m) * vec4(hit, 1.0f));
    return true;
}

bool UiRect::containsScreenPoint(vec2 screenPoint) const {
    vec2 local;
    return screenPointToLocalPoint(screenPoint, local) && rect().contains(local);
}

// An inset of 10 makes the widget 20 units smaller than its parent along each axis.
void UiRect::stretchToParent(float inset) {
    anchorMin = vec2(0.0f);
    anchorMax = vec2(1.0f);
    anchoredPosition = vec2(0.0f);
    sizeDelta = vec2(-2.0f * inset);
}

void UiRect::anchorAt(vec2 anchor, vec2 position, vec2 size) {
    // Sharing one value between anchor and pivot aligns matching points: (1, 1) with position zero
    // puts the widget's top-right corner on its parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace engine
