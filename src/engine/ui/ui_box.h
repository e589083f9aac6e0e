#pragma once

#include "engine/core/maths.h"

namespace engine {

/// An axis-aligned rectangle by its corners. In screen space the units are pixels with the origin
/// at the bottom-left corner of the window and +y up; in a widget's local space they are canvas
/// units relative to the widget's pivot.
struct UiBox {
    vec2 min{0.0f};
    vec2 max{0.0f};

    vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    /// The point at normalised coordinates t (0,0 bottom-left, 1,1 top-right).
    vec2 at(vec2 t) const { return min + size() * t; }
    UiBox intersect(const UiBox& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool operator==(const UiBox&) const = default;
};

}  // namespace engine
