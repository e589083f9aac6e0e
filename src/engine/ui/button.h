#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

/// Calls onClick when a pointer is pressed and released over it while it is interactable.
class Button : public Selectable {
  public:
    UiEvent<> onClick;

  protected:
    unsigned extraEventMask() const override { return pointerEventBit(PointerEventType::PointerClick); }
    void onPointer(PointerEventType type, const PointerEvent&) override {
        if (type == PointerEventType::PointerClick) onClick.invoke();
    }
};

}  // namespace engine
