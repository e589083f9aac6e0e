#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using Controls = UiTest;

TEST_F(Controls, SliderPressAndDragMapAlongTheTrack) {
    // Track from x = 100 to 300 on screen; fill and handle below it.
    Object& o = panel("Volume", {100, 100}, {200, 40});
    Object& area = widget("Fill Area", {0, 0}, {200, 40}, &o.transform());
    UiRect& fill = widget("Fill", {0, 0}, {0, 0}, &area.transform()).getComponent<UiRect>()[0];
    UiRect& handle = widget("Handle", {0, 0}, {30, 0}, &area.transform()).getComponent<UiRect>()[0];
    handle.pivot = vec2(0.5f);
    Slider& slider = o.addComponent<Slider>();
    slider.fillRect = fill;
    slider.handleRect = handle;
    slider.maxValue = 10.0f;
    slider.wholeNumbers = true;
    std::vector<float> changes;
    slider.onValueChanged.addListener([&changes](float v) { changes.push_back(v); });

    pointers({{1, {150, 120}, Phase::Down}});  // a quarter along: 2.5 rounds to 3
    EXPECT_EQ(slider.value(), 3.0f);
    pointers({{1, {152, 120}, Phase::Held}});  // 2.6 still rounds to 3: no change heard
    pointers({{1, {260, 300}, Phase::Held}});  // leaving the track keeps dragging
    EXPECT_EQ(slider.value(), 8.0f);
    pointers({{1, {900, 300}, Phase::Held}});
    pointers({{1, {900, 300}, Phase::Up}});
    EXPECT_EQ(slider.value(), 10.0f);
    EXPECT_EQ(changes, (std::vector<float>{3, 8, 10}));
    // The fill reaches the value and the handle sits on it.
    slider.setValueWithoutNotify(4.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.screenRect().centre().x, 100.0f + 80.0f);
    EXPECT_EQ(changes.size(), 3u);

    // Reversed vertical sliders measure from the top.
    slider.direction = Slider::Direction::TopToBottom;
    slider.wholeNumbers = false;
    pointers({{2, {200, 130}, Phase::Down}});  // a quarter down from the top of 100..140
    pointers({{2, {200, 130}, Phase::Up}});
    EXPECT_NEAR(slider.value(), 2.5f, 1e-4f);
}

TEST_F(Controls, TogglesFlipAndGroupsKeepOneOn) {
    auto makeToggle = [&](const char* name, float x) -> Toggle& {
        Object& o = panel(name, {x, 100}, {60, 60});
        Object& check = panel("Check", {10, 10}, {40, 40}, &o.transform());
        Toggle& t = o.addComponent<Toggle>();
        t.graphic = check.getComponent<UiImage>();
        return t;
    };
    Toggle& a = makeToggle("A", 100);
    Toggle& b = makeToggle("B", 200);
    std::vector<bool> heardA;
    a.onValueChanged.addListener([&heardA](bool on) { heardA.push_back(on); });

    tap({130, 130});
    EXPECT_TRUE(a.isOn());
    EXPECT_TRUE(a.graphic->enabled());
    tap({130, 130});
    EXPECT_FALSE(a.isOn());
    EXPECT_FALSE(a.graphic->enabled());

    ToggleGroup& group = scene().createObject("Group").addComponent<ToggleGroup>();
    a.setGroup(&group);
    b.setGroup(&group);
    a.setIsOn(true);
    tap({230, 130});
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    tap({230, 130});  // the one that is on stays on
    EXPECT_TRUE(b.isOn());
    EXPECT_EQ(heardA, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Controls, DropdownOpensAListOnTopAndPicksAnItem) {
    Object& o = panel("Quality", {400, 400}, {240, 48});
    Object& caption = widget("Label", {0, 0}, {240, 48}, &o.transform());
    UiText& label = caption.addComponent<UiText>();
    Dropdown& dropdown = o.addComponent<Dropdown>();
    dropdown.captionText = label;
    dropdown.options = {{"Low", nullptr}, {"Medium", nullptr}, {"High", nullptr}};
    dropdown.refreshShownValue();
    EXPECT_EQ(label.text, "Low");
    std::vector<int> changes;
    dropdown.onValueChanged.addListener([&changes](int v) { changes.push_back(v); });
    // Something drawn later in the same canvas overlaps where the list opens.
    panel("Below", {400, 200}, {240, 200});

    tap({500, 420});
    ASSERT_TRUE(dropdown.isExpanded());
    auto item = ui.findWidget("Item 2: High");
    ASSERT_TRUE(item.has_value());
    EXPECT_LT(item->screenRect.max.y, 400.0f + 0.01f);  // opens below the control
    EXPECT_GE(item->screenRect.height(), 48.0f);
    EXPECT_TRUE(ui.reachable(*item));  // the list draws over the later panel
    tap(item->screenRect.centre());
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(label.text, "High");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    world.frame(0.016f);  // the list is removed at the end of the frame
    EXPECT_FALSE(ui.findWidget("Item 2: High").has_value());

    // A press outside the open list closes it and changes nothing.
    tap({500, 420});
    ASSERT_TRUE(dropdown.isExpanded());
    tap({1200, 700});
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);

    // Near the bottom of the screen the list opens upward.
    o.getComponent<UiRect>()->anchoredPosition = {400, 10};
    tap({500, 30});
    ASSERT_TRUE(dropdown.isExpanded());
    EXPECT_GE(ui.findWidget("Item 0: Low")->screenRect.min.y, 58.0f - 0.01f);
}

}  // namespace
}  // namespace engine::testing
