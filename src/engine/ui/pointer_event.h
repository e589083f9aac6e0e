#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"

#include <cstdint>

namespace engine {

class Object;

/// What happened to a pointer over a widget.
enum class PointerEventType : std::uint8_t {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,  ///< released over the widget it was pressed on
    BeginDrag,
    Drag,  ///< moved while pressed, every frame it moves
    EndDrag,
    Count
};

constexpr unsigned pointerEventBit(PointerEventType type) {
    return 1u << static_cast<unsigned>(type);
}

/// One pointer (a finger, or the mouse) as a widget hears it. Positions are screen pixels with
/// the origin at the bottom-left and +y up, the same space as UiRect's screen methods.
struct PointerEvent {
    int pointerId = 0;
    vec2 position{0.0f};
    vec2 delta{0.0f};  ///< movement since the previous frame, pixels
    vec2 pressPosition{0.0f};
    bool dragging = false;
    Ref<Object> pressTarget;    ///< object that took the press, if any
    Ref<Object> currentTarget;  ///< object under the pointer now, if any
};

/// Implemented by components that hear pointer events. The dispatcher looks from the object under
/// the pointer up through its parents for the first object with a handler for the event, and
/// sends it to every handler on that object that wants it.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    /// Bits of pointerEventBit for the events this handler wants.
    virtual unsigned pointerEventMask() const = 0;
    virtual void onPointerEvent(PointerEventType type, const PointerEvent& event) = 0;
};

}  // namespace engine
