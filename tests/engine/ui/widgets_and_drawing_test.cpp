#include "engine/ui/button.h"
#include "engine/ui/ui_rect_mask.h"
#include "engine/ui/ui_text.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

using Widgets = UiTest;

TEST_F(Widgets, ScriptsFindVisibleWidgetsAndSeeWhatCoversThem) {
    Object& start = panel("Start", {100, 100}, {200, 60});
    start.addComponent<Button>();
    Object& text = widget("Start Text", {0, 0}, {200, 60}, &start.transform());
    text.addComponent<UiText>().text = "<b>START</b>";
    Object& hidden = panel("Hidden", {500, 100}, {100, 100});
    hidden.setActive(false);
    panel("Offscreen", {2000, 100}, {100, 100});

    auto found = ui.findWidget("Start");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->windowPoint, vec2(200, 720 - 130));  // centre, window pixels with y down
    EXPECT_TRUE(ui.reachable(*found));
    EXPECT_EQ(ui.findWidget("Start Text")->text, "START");
    EXPECT_FALSE(ui.findWidget("Hidden").has_value());
    EXPECT_FALSE(ui.findWidget("Offscreen").has_value());

    // A panel shown over it: still visible, but a tap would land on the panel.
    Object& popup = panel("Popup", {0, 0}, {1280, 720});
    EXPECT_TRUE(ui.findWidget("Start").has_value());
    EXPECT_FALSE(ui.reachable(*ui.findWidget("Start")));
    popup.getComponent<UiImage>()->raycastTarget = false;
    EXPECT_TRUE(ui.reachable(*ui.findWidget("Start")));
}

TEST_F(Widgets, DrawListFollowsDrawOrderWithTexturesTintsAndClips) {
    Object& back = panel("Back", {0, 0}, {400, 300});
    back.getComponent<UiImage>()->colour = Colour(0, 0, 0, 0.5f);
    back.getComponent<UiImage>()->cornerRadius = 12.0f;
    Object& gauge = panel("Gauge", {10, 10}, {100, 100}, &back.transform());
    UiImage& fill = *gauge.getComponent<UiImage>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.setFillAmount(0.4f);
    Object& label = widget("Label", {10, 150}, {300, 40}, &back.transform());
    label.addComponent<UiText>().text = "Lap 1/3";
    // A masked strip clips the image inside it to its own rectangle.
    Object& strip = widget("Strip", {200, 10}, {50, 50}, &back.transform());
    strip.addComponent<UiRectMask>();
    panel("Wide", {0, 0}, {500, 50}, &strip.transform());
    Button& tinted = gauge.addComponent<Button>();
    tinted.interactable = false;
    tinted.update();

    ui.buildDrawList();
    const UiDrawList& list = ui.drawList();
    const auto& cmds = list.commands();
    ASSERT_EQ(cmds.size(), 4u);
    // The rounded panel slices its corner texture into nine quads; the gauge draws plain white.
    EXPECT_EQ(cmds[0].texture, roundedPanelSprite().texture.get());
    EXPECT_EQ(cmds[1].texture, nullptr);
    EXPECT_NE(cmds[2].texture, nullptr);  // glyph atlas
    EXPECT_TRUE(cmds[3].clipped);
    EXPECT_EQ(cmds[3].clip, (UiBox{{200, 10}, {250, 60}}));
    EXPECT_EQ(cmds[0].indexCount, 9u * 6u);
    // A 0.4 radial fill from the bottom passes two corners: centre, start, corners, end.
    EXPECT_EQ(cmds[1].indexCount, 3u * 3u);
    // Colours carry the tint of a disabled control.
    const UiVertex& v = list.vertices()[list.indices()[cmds[1].firstIndex]];
    EXPECT_EQ(v.colour, tinted.tints.disabled.vec());
    EXPECT_EQ(list.vertices()[0].colour.a, 0.5f);

    // Building again gives the same list.
    const std::size_t vertexCount = list.vertices().size();
    ui.buildDrawList();
    EXPECT_EQ(ui.drawList().vertices().size(), vertexCount);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(Widgets, PersistentCanvasesOutliveSceneChanges) {
    Object& popupCanvas = scene().createObject("Popup Canvas");
    popupCanvas.addComponent<Canvas>().sortOrder = 10;
    Object& popup = panel("Info", {0, 0}, {100, 100}, &popupCanvas.transform());
    scene().makePersistent(popupCanvas);
    panel("Level Card", {0, 0}, {200, 200});
    EXPECT_EQ(ui.raycast({50, 50}), &popup);
    EXPECT_EQ(ui.raycast({150, 150})->name(), "Level Card");

    world.registerScene("Garage", {nullptr, [](Scene&, std::shared_ptr<void>) {}});
    world.loadScene("Garage");
    world.frame(0.016f);
    ASSERT_EQ(world.activeScene().name(), "Garage");
    EXPECT_EQ(ui.raycast({50, 50}), &popup);
    EXPECT_EQ(ui.raycast({150, 150}), nullptr);
}

}  // namespace
}  // namespace engine::testing
