#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_event.h"

#include <functional>
#include <vector>

namespace engine {

/// Pointer events of its object's rectangle passed to callbacks, entry by entry. It can be added
/// at run time and entries appended at any time; each pointer arrives with its own id, so two
/// fingers on two triggers (or on one) are told apart.
class EventTrigger : public Component, public PointerHandler {
  public:
    struct Entry {
        PointerEventType eventId = PointerEventType::PointerDown;
        UiEvent<const PointerEvent&> callback;
    };
    std::vector<Entry> triggers;

    /// Appends an entry for `type` with one listener.
    Entry& add(PointerEventType type, std::function<void(const PointerEvent&)> listener);

    unsigned pointerEventMask() const override;
    void onPointerEvent(PointerEventType type, const PointerEvent& event) override;
};

}  // namespace engine
