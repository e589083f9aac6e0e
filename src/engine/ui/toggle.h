#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

#include <vector>

namespace engine {

class Toggle;

/// Keeps at most one of its toggles on. Without allowSwitchOff, the one that is on stays on when
/// clicked.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    void add(Toggle& toggle);
    void remove(Toggle& toggle);
    /// A member turned on: every other member turns off.
    void notifyOn(Toggle& toggle);

  private:
    std::vector<Ref<Toggle>> toggles_;
};

/// An on/off switch. A click flips it; `graphic` (a check mark) is shown while it is on.
class Toggle : public Selectable {
  public:
    Ref<UiGraphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    /// Joins a group (or leaves one with null).
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    void awake() override;

  protected:
    unsigned extraEventMask() const override { return pointerEventBit(PointerEventType::PointerClick); }
    void onPointer(PointerEventType type, const PointerEvent& event) override;

  private:
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
