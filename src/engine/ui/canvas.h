#pragma once

#include "engine/core/maths.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {

/// Root of a tree of widgets. A root canvas covers the screen and scales its reference resolution
/// to it; widgets are laid out in canvas units. A canvas below another one is laid out like any
/// widget, and with overrideSorting it draws (and receives pointers) in its own sort order, which
/// is how pop-up lists rise above everything else.
class Canvas : public Component {
  public:
    /// Canvas units of the design, in pixels of the reference screen.
    vec2 referenceResolution{1280.0f, 720.0f};
    /// 0 scales by the width ratio, 1 by the height ratio, in between blends them logarithmically.
    /// A landscape game keeps heights: at 720 lines one unit is one pixel, so touch targets keep
    /// their size from 4:3 to 21:9 and wider screens just show more room at the sides.
    float matchWidthOrHeight = 1.0f;
    /// Higher draws later, on top. Root canvases always sort; nested ones when overrideSorting.
    int sortOrder = 0;
    bool overrideSorting = false;

    /// Screen pixels per canvas unit for a screen of `screen` pixels.
    static float scaleFor(vec2 screen, vec2 reference, float match);

    /// True when no ancestor has a canvas.
    bool isRoot() const;
    Canvas& rootCanvas();
    /// Screen pixels per canvas unit, from the root canvas.
    float scaleFactor() const;

    void onEnable() override;
};

/// The canvases of one scene, kept as they are enabled so the UI finds them each frame without
/// a search that allocates. Entries of removed canvases read empty and are pruned by the reader.
struct CanvasRegistry {
    explicit CanvasRegistry(Scene&) {}
    std::vector<Ref<Canvas>> canvases;
};

}  // namespace engine
