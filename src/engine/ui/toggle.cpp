/*
 * Runs every change of a toggle's state through set, which updates the graphic, has the group
 * switch off the other members, and then calls the listeners. The others are switched off with
 * notification, so their listeners run before those of the toggle that turned on.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::add(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end())
        toggles_.emplace_back(toggle);
}

void ToggleGroup::remove(Toggle& toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)), toggles_.end());
}

void ToggleGroup::notifyOn(Toggle& on) {
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* other = t.get(); other && other != &on && other->isOn()) other->setIsOn(false);
}

void Toggle::awake() {
    Selectable::awake();
    showGraphic();
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->remove(*this);
    group_ = group;
    if (group) {
        group->add(*this);
        if (isOn_) group->notifyOn(*this);
    }
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    // The state is stored before the group is told. Members switched off re-enter set with false,
    // which does not call notifyOn, so they do not notify the group in turn.
    isOn_ = on;
    showGraphic();
    if (on && g) g->notifyOn(*this);
    if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::onPointer(PointerEventType type, const PointerEvent&) {
    if (type != PointerEventType::PointerClick) return;
    ToggleGroup* g = group_.get();
    if (isOn_ && g && !g->allowSwitchOff) return;
    setIsOn(!isOn_);
}

void Toggle::showGraphic() {
    if (UiGraphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace engine
