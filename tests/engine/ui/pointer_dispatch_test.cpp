/*
 * Feeds finger samples and mouse input to the UI and checks which object receives them, in what
 * order, and how buttons react. A press goes to the topmost raycast target and from there up to
 * the nearest handler, and that object keeps the pointer until it lifts. Most tests pass samples
 * straight in through pointers() or tap(), while the last one goes through Input and whole frames.
 * Positions are in screen units with y up, except for the mouse, which uses window pixels with y
 * down.
 */
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

#include <string>

namespace engine::testing {
namespace {

/// What an EventTrigger heard, one line per event.
struct Heard {
    std::string who;
    PointerEventType type;
    int pointer;
    vec2 position;
    vec2 delta;
    // Lets a whole recorded sequence be compared with the expected one in a single check, order
    // included.
    bool operator==(const Heard&) const = default;
};

class PointerDispatch : public UiTest {
  protected:
    EventTrigger& listen(Object& o, std::initializer_list<PointerEventType> types) {
        EventTrigger& trigger = o.addComponent<EventTrigger>();
        // Each listener copies the object's name and its own event type, so a record tells which
        // registration fired. It reaches heard through the fixture.
        for (PointerEventType t : types)
            trigger.add(t, [this, name = o.name(), t](const PointerEvent& e) {
                heard.push_back({name, t, e.pointerId, e.position, e.delta});
            });
        return trigger;
    }
    std::vector<Heard> heard;
};

TEST_F(PointerDispatch, TopmostRaycastTargetTakesThePointer) {
    Object& lower = panel("Lower", {100, 100}, {200, 100});
    Object& upper = panel("Upper", {150, 100}, {200, 100});  // later sibling draws over
    // Lower spans x from 100 to 300 and Upper from 150 to 350, so 160 lies in both and 120 only in
    // Lower.
    EXPECT_EQ(ui.raycast({160, 150}), &upper);
    EXPECT_EQ(ui.raycast({120, 150}), &lower);
    EXPECT_EQ(ui.raycast({50, 50}), nullptr);

    // A graphic with no handler still blocks what is under it; without raycastTarget it does not.
    Object& cover = panel("Cover", {0, 0}, {400, 400});
    EXPECT_EQ(ui.raycast({160, 150}), &cover);
    cover.getComponent<UiImage>()->raycastTarget = false;
    EXPECT_EQ(ui.raycast({160, 150}), &upper);
    // Taken out so that it plays no part in the checks that follow.
    cover.setActive(false);

    // A child draws over its parent, and a canvas of higher sort order over both, whatever the
    // order the canvases were made in.
    Object& child = panel("Child", {0, 0}, {50, 50}, &lower.transform());
    EXPECT_EQ(ui.raycast({110, 110}), &child);
    Canvas& overlay = scene().createObject("Overlay").addComponent<Canvas>();
    overlay.sortOrder = 5;
    Object& popup = panel("Popup", {100, 100}, {20, 20}, &overlay.object().transform());
    EXPECT_EQ(ui.raycast({110, 110}), &popup);
    // The popup is unchanged, but its canvas now sorts below the first one, so the child wins at
    // the same point.
    overlay.sortOrder = -5;
    EXPECT_EQ(ui.raycast({110, 110}), &child);
}

TEST_F(PointerDispatch, ButtonsClickOnlyWhenReleasedOverThemAndShowTheirState) {
    Object& o = panel("Go", {100, 100}, {200, 80});
    Button& button = o.addComponent<Button>();
    int clicked = 0;
    button.onClick.addListener([&clicked] { ++clicked; });
    const Colour pressedTint = button.tints.pressed;

    pointers({{1, {150, 140}, Phase::Down}});
    EXPECT_EQ(button.state(), Selectable::State::Pressed);
    EXPECT_EQ(o.getComponent<UiImage>()->tint(), pressedTint);
    pointers({{1, {150, 140}, Phase::Up}});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(button.state(), Selectable::State::Normal);  // a lifted finger no longer hovers

    // Pressed on it, released elsewhere: no click. Pressed elsewhere, released on it: no click.
    pointers({{1, {150, 140}, Phase::Down}});
    // Sliding off while still down ends the pressed look before the finger lifts.
    pointers({{1, {500, 500}, Phase::Held}});
    EXPECT_EQ(button.state(), Selectable::State::Normal);
    pointers({{1, {500, 500}, Phase::Up}});
    pointers({{2, {500, 500}, Phase::Down}});
    pointers({{2, {150, 140}, Phase::Held}});
    pointers({{2, {150, 140}, Phase::Up}});
    EXPECT_EQ(clicked, 1);

    // A cancelled touch, and a finger that vanishes from the samples, do not click either.
    pointers({{3, {150, 140}, Phase::Down}});
    pointers({{3, {150, 140}, Phase::Cancel}});
    pointers({{4, {150, 140}, Phase::Down}});
    // An empty sample list means finger 4 is gone without an Up. The button must drop its pressed
    // state without counting a click.
    pointers({});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(button.state(), Selectable::State::Normal);

    button.interactable = false;
    tap({150, 140});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(button.state(), Selectable::State::Disabled);
}

TEST_F(PointerDispatch, TwoFingersPressDragAndReleaseIndependently) {
    Object& wheel = panel("Wheel", {50, 50}, {300, 300});
    Object& pedal = panel("Pedal", {900, 50}, {200, 300});
    // The named list keeps its values alive for both listen() calls.
    const auto all = {PointerEventType::PointerDown, PointerEventType::BeginDrag, PointerEventType::Drag,
                      PointerEventType::PointerUp, PointerEventType::EndDrag};
    listen(wheel, all);
    listen(pedal, all);

    using T = PointerEventType;
    // The ids are neither consecutive nor in order, so fingers have to be matched by id and not by
    // their place in the list.
    pointers({{7, {200, 200}, Phase::Down}, {3, {1000, 200}, Phase::Down}});
    // The steering finger moves and leaves the wheel; it keeps steering. The pedal finger holds.
    pointers({{7, {230, 190}, Phase::Held}, {3, {1000, 200}, Phase::Held}});
    // x = 400 is outside the wheel, which ends at 350, yet the drag still belongs to it.
    pointers({{7, {400, 190}, Phase::Held}, {3, {1000, 200}, Phase::Held}});
    pointers({{7, {400, 190}, Phase::Up}, {3, {1000, 200}, Phase::Held}});
    // This finger moves only in the sample that lifts it. The 5 units must still be reported as a
    // drag before the release.
    pointers({{3, {1000, 205}, Phase::Up}});

    // Deltas run from the previous sample: 230 - 200 = 30 and 190 - 200 = -10, then 400 - 230 =
    // 170. BeginDrag carries the same delta as the first Drag. A finger held still adds no
    // entries, and EndDrag follows PointerUp.
    const std::vector<Heard> expected = {
        {"Wheel", T::PointerDown, 7, {200, 200}, {0, 0}},  {"Pedal", T::PointerDown, 3, {1000, 200}, {0, 0}},
        {"Wheel", T::BeginDrag, 7, {230, 190}, {30, -10}}, {"Wheel", T::Drag, 7, {230, 190}, {30, -10}},
        {"Wheel", T::Drag, 7, {400, 190}, {170, 0}},       {"Wheel", T::PointerUp, 7, {400, 190}, {0, 0}},
        {"Wheel", T::EndDrag, 7, {400, 190}, {0, 0}},      {"Pedal", T::BeginDrag, 3, {1000, 205}, {0, 5}},
        {"Pedal", T::Drag, 3, {1000, 205}, {0, 5}},        {"Pedal", T::PointerUp, 3, {1000, 205}, {0, 5}},
        {"Pedal", T::EndDrag, 3, {1000, 205}, {0, 5}},
    };
    EXPECT_EQ(heard, expected);
}

TEST_F(PointerDispatch, TwoFingersOnOneButtonKeepItPressedUntilBothLift) {
    Object& o = panel("Throttle", {100, 100}, {100, 100});
    Button& button = o.addComponent<Button>();
    int clicked = 0;
    button.onClick.addListener([&clicked] { ++clicked; });
    pointers({{1, {120, 120}, Phase::Down}});
    pointers({{1, {120, 120}, Phase::Held}, {2, {180, 180}, Phase::Down}});
    pointers({{1, {120, 120}, Phase::Up}, {2, {180, 180}, Phase::Held}});
    // The second finger still holds the button, so the first release must not reset its state,
    // although it already counts as a click.
    EXPECT_EQ(button.state(), Selectable::State::Pressed);
    pointers({{2, {180, 180}, Phase::Up}});
    EXPECT_EQ(button.state(), Selectable::State::Normal);
    // Each finger was pressed and released over the button, so each one clicks.
    EXPECT_EQ(clicked, 2);
}

TEST_F(PointerDispatch, EventsBubbleToTheNearestHandlerAndTriggersJoinAtRunTime) {
    Object& card = panel("Card", {100, 100}, {300, 200});
    Button& button = card.addComponent<Button>();
    int clicked = 0;
    button.onClick.addListener([&clicked] { ++clicked; });
    panel("Icon", {10, 10}, {50, 50}, &card.transform());  // blocks, handles nothing
    // The point hits the icon, which covers 110 to 160 both ways. It has no handler, so the press
    // passes up to the card's button.
    tap({120, 120});
    EXPECT_EQ(clicked, 1);

    // A trigger added later to the same object hears the pointer beside the button.
    listen(card, {PointerEventType::PointerDown, PointerEventType::PointerUp});
    tap({120, 120}, 9);
    // The trigger does not take the event from the button: the click still counts and the trigger
    // hears both press and release.
    EXPECT_EQ(clicked, 2);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].type, PointerEventType::PointerDown);
    EXPECT_EQ(heard[0].pointer, 9);
    EXPECT_EQ(heard[1].type, PointerEventType::PointerUp);
}

TEST_F(PointerDispatch, MouseHoversAndClicksThroughTheInputStage) {
    Object& o = panel("Play", {100, 100}, {200, 100});
    Button& button = o.addComponent<Button>();
    int clicked = 0;
    button.onClick.addListener([&clicked] { ++clicked; });
    Input input;
    ui.attach(&input);
    // 150 units up from the bottom of a 720-high screen is window row 570, inside the button.
    const vec2 over(150, 720 - 150);  // window pixels, y down

    // Each step keeps this order: beginFrame opens the input frame, the events are fed in, and
    // world.frame lets the UI read them.
    input.beginFrame(0.016f);
    input.mouseMove(over);
    world.frame(0.016f);
    EXPECT_EQ(button.state(), Selectable::State::Highlighted);
    input.beginFrame(0.016f);
    input.mouseButton(MouseButton::Left, true);
    world.frame(0.016f);
    EXPECT_EQ(button.state(), Selectable::State::Pressed);
    input.beginFrame(0.016f);
    input.mouseButton(MouseButton::Left, false);
    world.frame(0.016f);
    EXPECT_EQ(clicked, 1);
    // The mouse still rests over the button after the release, so it returns to Highlighted, where
    // a lifted finger leaves it Normal.
    EXPECT_EQ(button.state(), Selectable::State::Highlighted);

    // As a finger, the mouse comes through the touches once, and does not hover.
    input.setMouseIsFinger(true);
    input.beginFrame(0.016f);
    input.mouseMove({900, 100});
    world.frame(0.016f);
    EXPECT_EQ(button.state(), Selectable::State::Normal);
    input.beginFrame(0.016f);
    input.mouseMove(over);
    input.mouseButton(MouseButton::Left, true);
    world.frame(0.016f);
    input.beginFrame(0.016f);
    input.mouseButton(MouseButton::Left, false);
    world.frame(0.016f);
    // One more frame without input: a click delivered a second time would raise the count to 3.
    input.beginFrame(0.016f);
    world.frame(0.016f);
    EXPECT_EQ(clicked, 2);
}

}  // namespace
}  // namespace engine::testing
