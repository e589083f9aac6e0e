/*
 * Tracks which pointers are over a control and which pressed it, and derives its state and tint
 * from those two lists. onPointerEvent updates the lists, then the tint, and only then calls
 * onPointer, so a derived control sees the current state.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

void Selectable::remove(std::vector<int>& ids, int id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled();
}

Selectable::State Selectable::state() const {
    if (!interactable) return State::Disabled;
    // A press counts only while the same pointer is inside. If finger 1 presses and slides off
    // while finger 2 hovers, the result is Highlighted, not Pressed.
    for (int id : pressed_)
        if (std::find(inside_.begin(), inside_.end(), id) != inside_.end()) return State::Pressed;
    return inside_.empty() ? State::Normal : State::Highlighted;
}

unsigned Selectable::pointerEventMask() const {
    return pointerEventBit(PointerEventType::PointerEnter) | pointerEventBit(PointerEventType::PointerExit) |
           pointerEventBit(PointerEventType::PointerDown) | pointerEventBit(PointerEventType::PointerUp) |
           extraEventMask();
}

void Selectable::onPointerEvent(PointerEventType type, const PointerEvent& event) {
    switch (type) {
        case PointerEventType::PointerEnter:
            if (std::find(inside_.begin(), inside_.end(), event.pointerId) == inside_.end())
                inside_.push_back(event.pointerId);
            break;
        case PointerEventType::PointerExit:
            remove(inside_, event.pointerId);
            break;
        case PointerEventType::PointerDown:
            // Enter, exit and up are recorded even when the control is not interactable, so the
            // lists stay right if that changes; only new presses are refused.
            if (isInteractable()) pressed_.push_back(event.pointerId);
            break;
        case PointerEventType::PointerUp:
            remove(pressed_, event.pointerId);
            break;
        default:
            break;
    }
    applyTint();
    if (isInteractable()) onPointer(type, event);
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = object().getComponent<UiGraphic>();
    applyTint();
}

void Selectable::onDisable() {
    // Forgets the pointers, so a control enabled again does not start out pressed by a finger that
    // has since lifted.
    inside_.clear();
    pressed_.clear();
    applyTint();
}

void Selectable::applyTint() {
    UiGraphic* g = targetGraphic.get();
    if (!g) return;
    switch (state()) {
        case State::Normal:
            g->setTint(tints.normal);
            break;
        case State::Highlighted:
            g->setTint(tints.highlighted);
            break;
        case State::Pressed:
            g->setTint(tints.pressed);
            break;
        case State::Disabled:
            g->setTint(tints.disabled);
            break;
    }
}

}  // namespace engine
