#pragma once

#include "engine/ui/fill_shape.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_texture.h"

#include <memory>

namespace engine {

/// How an image covers its rectangle.
enum class ImageType : std::uint8_t {
    Simple,  ///< the sprite stretched over the rectangle
    Sliced,  ///< nine-slice: corners keep their size, edges and middle stretch
    Filled,  ///< part of the sprite, by fillAmount, fillMethod and fillOrigin
};

/// A sprite, a plain colour, or a panel with rounded corners (no sprite and cornerRadius > 0).
class UiImage : public UiGraphic {
  public:
    std::shared_ptr<Sprite> sprite;  ///< null draws plain colour
    ImageType type = ImageType::Simple;
    /// Corner radius in canvas units for panels without a sprite.
    float cornerRadius = 0.0f;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  ///< FillOrigin or RadialOrigin, by method
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }
    FillSettings fillSettings() const { return {fillMethod, fillOrigin, fillClockwise, fillAmount_}; }

    void populate(UiDrawList& list, const UiDrawContext& context) override;

  private:
    void addSliced(UiDrawList& list, const UiDrawContext& context, const Sprite& s, vec4 border);

    float fillAmount_ = 1.0f;
};

}  // namespace engine
