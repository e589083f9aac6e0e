#pragma once

#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_graphic.h"

#include <vector>

namespace engine {

/// Tints of a control's graphic in each state, multiplied with the graphic's own colour.
struct ColourTints {
    Colour normal{1.0f, 1.0f, 1.0f, 1.0f};
    Colour highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Colour pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Colour disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Base of the controls: a state from the pointers over it and a tint that shows it. Several
/// pointers can be over or pressing one control; it reads pressed while any pointer that pressed
/// it is still over it.
class Selectable : public Component, public PointerHandler {
  public:
    enum class State : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<UiGraphic> targetGraphic;  ///< tinted by state; found on this object when empty
    ColourTints tints;

    State state() const;
    /// Interactable on an active, enabled control.
    bool isInteractable() const;

    unsigned pointerEventMask() const override;
    void onPointerEvent(PointerEventType type, const PointerEvent& event) override;

    void awake() override;
    void update() override { applyTint(); }
    void onDisable() override;

  protected:
    /// Called for events that reach an interactable control, after its state is updated.
    virtual void onPointer(PointerEventType type, const PointerEvent& event) {
        (void)type;
        (void)event;
    }
    virtual unsigned extraEventMask() const { return 0; }
    void applyTint();

  private:
    static void remove(std::vector<int>& ids, int id);
    std::vector<int> inside_;   // pointers over the control
    std::vector<int> pressed_;  // pointers that pressed it and are still down
};

}  // namespace engine
