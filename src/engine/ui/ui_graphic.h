#pragma once

#include "engine/core/colour.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class UiRect;

/// Where a graphic draws this frame: its local rectangle, the map to screen pixels and the clip.
struct UiDrawContext {
    mat4 toScreen{1.0f};
    UiBox rect;
    float pixelsPerUnit = 1.0f;  ///< screen pixels per local unit along x
    bool clipped = false;
    UiBox clip;
};

/// Something a widget shows. Needs a UiRect on its object. With raycastTarget on it takes
/// pointers and hides everything drawn below it from them, whether or not it handles them.
class UiGraphic : public Component {
  public:
    Colour colour = Colour::white();
    bool raycastTarget = true;

    /// Multiplies colour; selectables set it to show their state.
    void setTint(const Colour& tint) { tint_ = tint; }
    const Colour& tint() const { return tint_; }
    Colour drawColour() const { return colour * tint_; }

    UiRect* rect() const;

    /// Adds this graphic's triangles, in screen pixels.
    virtual void populate(UiDrawList& list, const UiDrawContext& context) = 0;

  protected:
    /// Adds an axis-aligned local box mapped to the screen.
    static void addLocalRect(UiDrawList& list, const UiDrawContext& context, const UiBox& box,
                             const UiBox& uv, const Colour& colour);

  private:
    Colour tint_ = Colour::white();
};

}  // namespace engine
