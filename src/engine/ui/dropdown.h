#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_theme.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class UiText;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

/// Shows the chosen option; a click opens a list of all options over everything else. Picking an
/// item sets the value; a press anywhere outside the list closes it. The list is made when it
/// opens and removed when it closes; its items are named "Item N: TEXT", so scripts can tap them.
class Dropdown : public Selectable {
  public:
    static constexpr int kListSortOrder = 30000;  ///< above any screen's canvas

    std::vector<DropdownOption> options;
    Ref<UiText> captionText;
    UiEvent<int> onValueChanged;
    float itemHeight = UiTheme::touchTarget;  ///< canvas units
    float fontSize = 22.0f;
    Colour listColour = UiTheme::panel;
    Colour itemColour = UiTheme::panelRaised;
    Colour selectedItemColour = UiTheme::accent;
    Colour textColour = UiTheme::text;

    int value() const { return value_; }
    /// Clamps to the options, updates the caption and notifies on a change.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    /// Shows the current option's text in the caption (after options change).
    void refreshShownValue();

    void show();
    void hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    /// The open list's object, or null.
    Object* list() const { return list_.get(); }

    void awake() override;
    void onDisable() override;
    void onDestroy() override { hide(); }

  protected:
    unsigned extraEventMask() const override { return pointerEventBit(PointerEventType::PointerClick); }
    void onPointer(PointerEventType type, const PointerEvent& event) override;

  private:
    void set(int index, bool notify);
    void buildItem(Object& list, int index);

    int value_ = 0;
    Ref<Object> list_;
    Ref<Object> blocker_;
};

}  // namespace engine
