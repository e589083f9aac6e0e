#pragma once

#include "engine/scene/component.h"
#include "engine/ui/ui_box.h"

#include <array>

namespace engine {

/// Screen placement of a widget: where it sits in its parent's rectangle and how it stretches.
/// The object's transform adds rotation and scale about the pivot (a steering wheel turns, a
/// needle sweeps); its position is ignored, since the anchors decide it.
///
/// Anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right). With both
/// anchors equal the widget has a fixed size, sizeDelta; with them apart it stretches with the
/// parent and sizeDelta is added to the anchored span. anchoredPosition moves the pivot from the
/// pivot's point between the anchors. All lengths are canvas units.
class UiRect : public Component {
  public:
    vec2 anchorMin{0.5f};
    vec2 anchorMax{0.5f};
    vec2 pivot{0.5f};
    vec2 anchoredPosition{0.0f};
    vec2 sizeDelta{100.0f};

    /// The widget's placement: its rectangle around the pivot and the map from that local space to
    /// screen pixels (origin bottom-left, +y up).
    struct Placement {
        mat4 toScreen{1.0f};
        UiBox rect;
    };
    Placement placement() const;

    /// Rectangle in local units relative to the pivot.
    UiBox rect() const { return placement().rect; }
    vec2 size() const { return rect().size(); }
    /// Corners in screen pixels (z = 0): bottom-left, top-left, top-right, bottom-right.
    std::array<vec3, 4> worldCorners() const;
    /// Bounding box of the corners in screen pixels.
    UiBox screenRect() const;
    /// Local point (units, relative to the pivot) under a screen point. False when the widget is
    /// turned edge-on, so no point of its plane lies under the screen point.
    bool screenPointToLocalPoint(vec2 screenPoint, vec2& localPoint) const;
    bool containsScreenPoint(vec2 screenPoint) const;

    /// The rectangle of the nearest ancestor with one, or null at a canvas root.
    UiRect* parentRect() const;

    /// Anchors the widget to fill its parent, inset by `inset` units on every side.
    void stretchToParent(float inset = 0.0f);
    /// Fixed size at one anchor point; the pivot follows the anchor, so (1,1) sits in the top
    /// right corner.
    void anchorAt(vec2 anchor, vec2 position, vec2 size);
};

/// The screen pixel a point of the overlay lies under. The UI draws straight over the screen, so
/// world space and screen space coincide; this keeps callers independent of that.
inline vec2 worldToScreenPoint(const vec3& world) {
    return vec2(world);
}

}  // namespace engine
