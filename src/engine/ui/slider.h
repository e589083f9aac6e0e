#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"

namespace engine {

/// A value between minValue and maxValue set by pressing or dragging along the track. The fill
/// stretches from the start to the value; the handle sits at the value. The track is the
/// handle's parent rectangle (or the fill's, or the slider's own).
class Slider : public Selectable {
  public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers), moves fill and handle, and notifies on a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;

    void awake() override;

  protected:
    unsigned extraEventMask() const override {
        return pointerEventBit(PointerEventType::BeginDrag) | pointerEventBit(PointerEventType::Drag);
    }
    void onPointer(PointerEventType type, const PointerEvent& event) override;

  private:
    void set(float v, bool notify);
    float valueFor(float t) const;
    void updateVisuals();
    UiRect* track() const;
    bool vertical() const {
        return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float value_ = 0.0f;
};

}  // namespace engine
