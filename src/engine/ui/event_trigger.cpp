/*
 * Routes pointer events to listeners: pointerEventMask gathers the bits its entries ask for, and
 * onPointerEvent invokes the entries of the matching type in list order.
 */
#include "engine/ui/event_trigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::add(PointerEventType type,
                                       std::function<void(const PointerEvent&)> listener) {
    Entry& e = triggers.emplace_back();
    e.eventId = type;
    e.callback.addListener(std::move(listener));
    // The reference points into triggers, so a later append can invalidate it.
    return e;
}

unsigned EventTrigger::pointerEventMask() const {
    unsigned mask = 0;
    for (const Entry& e : triggers)
        mask |= pointerEventBit(e.eventId);
    return mask;
}

void EventTrigger::onPointerEvent(PointerEventType type, const PointerEvent& event) {
    // By index: a callback may append entries.
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventId == type) triggers[i].callback.invoke(event);
}

}  // namespace engine
