// The race's HUD at three screen shapes, with keys and with touch controls in each steering scheme
// (arrows, thumb stick, tilt): once the race runs, every card, gauge, control and the frame-rate
// counter lies on screen and none covers another, the touch controls keep a finger's size, exactly
// the scheme's steering controls show, and the banner advert covers nothing.
#include "support/booted_game.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>

namespace {

using namespace engine;

struct HudCase {
    int width, height;
    bool touch;
    int scheme = 0;  // saved touch steering: 0 arrows, 1 thumb stick, 2 tilt
};

class RaceHud : public ::testing::TestWithParam<HudCase> {
  protected:
    void SetUp() override {
        const HudCase c = GetParam();
        support::GameBoot boot;
        boot.width = c.width;
        boot.height = c.height;
        boot.touch = c.touch;
        boot.firstScene = content::kGarageScene;
        game = std::make_unique<support::BootedGame>(boot);
    }

    std::unique_ptr<support::BootedGame> game;
};

TEST_P(RaceHud, EveryPartLiesOnScreenApartFromTheOthers) {
    ASSERT_TRUE(game->ready());
    const HudCase c = GetParam();
    // Over the garage's first-run values, for the race to read when it starts.
    ASSERT_TRUE(game->until([&] { return game->visible("Level Card 0"); }, 120));
    game->prefs().setInt("ControlType", c.scheme);
    game->prefs().setInt("Show_FPS", 1);
    game->tap("Level Card 0");
    game->tap("Race");
    ASSERT_TRUE(game->until([&] { return game->visible("Skip Button"); }, 900));
    game->tap("Skip Button");
    game->tap("Start Button");
    // Through the countdown: only the layout is looked at once the race runs.
    ASSERT_TRUE(game->until([&] { return game->visible("Position Info"); }, 300));
    game->frames(10);

    std::vector<std::string> parts = {"Race Info",   "Standings",    "Rev Gauge",     "Nitro Bar",
                                      "Nitro Label", "Pause Button", "Camera Button", "FPS Panel"};
    const std::vector<std::string> steering[] = {{"Steer Left", "Steer Right"}, {"Joystick"}, {}};
    std::vector<std::string> controls = {"Throttle", "Brake", "Hand Brake", "Nitro Button"};
    if (c.touch) controls.insert(controls.end(), steering[c.scheme].begin(), steering[c.scheme].end());
    if (c.touch) parts.insert(parts.end(), controls.begin(), controls.end());
    std::map<std::string, UiBox> boxes;
    for (const std::string& name : parts) {
        const auto widget = game->ui().findWidget(name);
        ASSERT_TRUE(widget) << name << " is not on screen";
        boxes[name] = widget->screenRect;
    }
    // The map's frame is its four edge strips.
    UiBox map{vec2(1e9f), vec2(-1e9f)};
    for (const char* edge : {"Minimap Top", "Minimap Bottom", "Minimap Left", "Minimap Right"}) {
        const auto strip = game->ui().findWidget(edge);
        ASSERT_TRUE(strip) << edge << " is not on screen";
        map.min = glm::min(map.min, strip->screenRect.min);
        map.max = glm::max(map.max, strip->screenRect.max);
    }
    boxes["Minimap"] = map;
    for (const char* name : {"Throttle", "Brake", "Hand Brake", "Nitro Button"})
        EXPECT_EQ(game->ui().findWidget(name).has_value(), c.touch) << name;
    for (int scheme = 0; scheme < 3; ++scheme)
        for (const std::string& name : steering[scheme])
            EXPECT_EQ(game->ui().findWidget(name).has_value(), c.touch && scheme == c.scheme) << name;

    const float minSide = 48.0f * static_cast<float>(c.height) / 720.0f - 0.5f;
    for (const auto& [name, r] : boxes) {
        EXPECT_GE(r.min.x, -0.5f) << name << " runs off the left";
        EXPECT_GE(r.min.y, -0.5f) << name << " runs off the bottom";
        EXPECT_LE(r.max.x, c.width + 0.5f) << name << " runs off the right";
        EXPECT_LE(r.max.y, c.height + 0.5f) << name << " runs off the top";
        if (std::find(controls.begin(), controls.end(), name) != controls.end()) {
            EXPECT_GE(std::min(r.width(), r.height()), minSide) << name << " is too small";
        }
    }
    for (auto a = boxes.begin(); a != boxes.end(); ++a)
        for (auto b = std::next(a); b != boxes.end(); ++b)
            EXPECT_TRUE(a->second.intersect(b->second).empty()) << a->first << " overlaps " << b->first;

    // The banner advert along the top edge leaves every part uncovered.
    for (const WidgetInfo& w : game->ui().visibleWidgets()) {
        if (w.name.find("Banner") == std::string::npos) continue;
        for (const auto& [name, r] : boxes)
            EXPECT_TRUE(w.screenRect.intersect(r).empty()) << w.name << " covers " << name;
    }
}

std::string caseName(const HudCase& c) {
    const char* steering[] = {"", "Stick", "Tilt"};
    return fmt::format("{}x{}{}{}", c.width, c.height, c.touch ? "Touch" : "Keys",
                       c.touch ? steering[c.scheme] : "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, RaceHud,
                         ::testing::Values(HudCase{1280, 720, false}, HudCase{2400, 1080, true},
                                           HudCase{1024, 768, true}, HudCase{1280, 720, true, 1},
                                           HudCase{2400, 1080, true, 1}, HudCase{1024, 768, true, 1},
                                           HudCase{1280, 720, true, 2}, HudCase{2400, 1080, true, 2},
                                           HudCase{1024, 768, true, 2}),
                         [](const auto& p) { return caseName(p.param); });

}  // namespace
