#include "ui_fixture.h"

namespace engine::testing {
namespace {

void expectBox(const UiBox& actual, const UiBox& expected, float eps = 0.01f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, eps);
    EXPECT_NEAR(actual.min.y, expected.min.y, eps);
    EXPECT_NEAR(actual.max.x, expected.max.x, eps);
    EXPECT_NEAR(actual.max.y, expected.max.y, eps);
}

using Anchoring = UiTest;

TEST_F(Anchoring, LayoutsHoldFromFourByThreeToTwentyOneByNine) {
    // Top-right button, stretched panel inset on all sides, and a button centred at the panel's
    // bottom edge. Heights match, so s = screen height / 720 pixels per unit.
    UiRect& button = scene().createObject("Pause", &root()).addComponent<UiRect>();
    button.anchorAt({1, 1}, {-20, -20}, {160, 48});
    Object& panelObject = scene().createObject("Panel", &root());
    UiRect& panelRect = panelObject.addComponent<UiRect>();
    panelRect.stretchToParent(20.0f);
    UiRect& footer = scene().createObject("Footer", &panelObject.transform()).addComponent<UiRect>();
    footer.anchorMin = footer.anchorMax = {0.5f, 0.0f};
    footer.pivot = {0.5f, 0.0f};
    footer.anchoredPosition = {0, 10};
    footer.sizeDelta = {100, 50};

    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {{"4:3", 960, 720},
                          {"16:9", 1280, 720},
                          {"21:9", 1680, 720},
                          {"4:3 at 1080", 1440, 1080},
                          {"21:9 at 1080", 2520, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScreen(c.w, c.h);
        const float W = float(c.w), H = float(c.h), s = H / 720.0f;
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
        expectBox(button.screenRect(), {{W - 180 * s, H - 68 * s}, {W - 20 * s, H - 20 * s}});
        expectBox(panelRect.screenRect(), {{20 * s, 20 * s}, {W - 20 * s, H - 20 * s}});
        expectBox(footer.screenRect(), {{W / 2 - 50 * s, 30 * s}, {W / 2 + 50 * s, 80 * s}});
        EXPECT_GE(button.screenRect().height(), 48.0f * c.h / 720.0f - 0.01f);  // touch target
    }
}

TEST_F(Anchoring, CanvasScaleBlendsWidthAndHeightRatios) {
    const vec2 ref(1280, 720);
    EXPECT_FLOAT_EQ(Canvas::scaleFor({1680, 720}, ref, 0.0f), 1680.0f / 1280.0f);
    EXPECT_FLOAT_EQ(Canvas::scaleFor({1680, 720}, ref, 1.0f), 1.0f);
    EXPECT_NEAR(Canvas::scaleFor({2560, 720}, ref, 0.5f), std::sqrt(2.0f), 1e-5f);  // geometric mean
}

TEST_F(Anchoring, RotatedRectsConvertPointsAndCorners) {
    // A wheel 200 units square centred on the screen, turned a quarter clockwise on screen.
    UiRect& wheel = scene().createObject("Wheel", &root()).addComponent<UiRect>();
    wheel.sizeDelta = {200, 100};
    wheel.object().transform().setLocalEulerAngles({0, 0, -90});
    const auto corners = wheel.worldCorners();
    const vec2 centre = (worldToScreenPoint(corners[0]) + worldToScreenPoint(corners[2])) * 0.5f;
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    // Its local right now points down the screen.
    vec2 local;
    ASSERT_TRUE(wheel.screenPointToLocalPoint({640, 360 - 80}, local));
    EXPECT_NEAR(local.x, 80.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_TRUE(wheel.containsScreenPoint({640, 360 - 90}));
    EXPECT_FALSE(wheel.containsScreenPoint({640 + 90, 360}));  // 90 along local y, beyond its 50
    expectBox(wheel.screenRect(), {{590, 260}, {690, 460}}, 1e-3f);

    // Turned edge-on about the vertical axis, no point of its plane lies under the pointer.
    wheel.object().transform().setLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(wheel.screenPointToLocalPoint({640, 360}, local));
}

}  // namespace
}  // namespace engine::testing
