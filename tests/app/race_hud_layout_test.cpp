// The race's HUD at three screen shapes, with keys and with touch controls: once the race runs,
// every card, gauge and control lies on screen and none covers another, the touch controls keep a
// finger's size, and the banner advert covers nothing.
#include "app/game_runtime.h"
#include "content/game_scenes.h"
#include "content/screens/garage_scene.h"
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

using namespace engine;

struct HudCase {
    int width, height;
    bool touch;
};

// Each case gets its own runtime, opened in SetUp and driven by the manual clock: nothing in the
// game moves on until a frame is run here.
class RaceHud : public ::testing::TestWithParam<HudCase> {
  protected:
    void SetUp() override {
        const HudCase c = GetParam();
        platform::LaunchOptions options;
        options.width = c.width;
        options.height = c.height;
        options.touch = c.touch;
        // The name holds the process id and the case, and any old folder is wiped, so each case
        // starts as a first visit with no saved settings or progress.
        options.dataDir = std::filesystem::temp_directory_path() /
                          fmt::format("korvath-hud-{}-{}x{}-{}", ::getpid(), c.width, c.height, c.touch);
        std::filesystem::remove_all(options.dataDir);
        const char* root = std::getenv("KORVATH_SOURCE_DIR");
        options.shadersDir = std::filesystem::path(root ? root : ".") / "shaders";
        options.assetsDir = std::filesystem::path(root ? root : ".") / "assets";
        std::string error;
        runtime = app::GameRuntime::open(options, clock, app::GameRuntime::Surface::Offscreen, error);
        ASSERT_TRUE(runtime) << error;
        // Built on the runtime's world, and declared after the runtime, so it is destroyed before
        // it.
        content = std::make_unique<content::GameContent>(runtime->world(), runtime->http());
        runtime->world().loadScene(content::kGarageScene);
    }

    /// Frames of `seconds` each until the widget shows, at most `limit` of them.
    bool frameUntil(const std::string& name, double seconds = 1.0 / 30.0, int limit = 600) {
        // A frame runs before the first look, so input sent just before the call is acted on
        // first. The defaults allow 600 frames of 1/30, or 20 seconds of game time.
        for (int i = 0; i < limit; ++i) {
            clock.advance(seconds);
            runtime->engine().runFrame();
            if (runtime->ui().findWidget(name)) return true;
        }
        return false;
    }

    // Waits for the widget, then presses and lifts at its centre with no frame between. The effect
    // shows in the frames that the next wait runs. It returns void because ASSERT needs that.
    void tap(const std::string& name) {
        ASSERT_TRUE(frameUntil(name)) << name << " never showed";
        const vec2 at = runtime->ui().findWidget(name)->screenRect.centre();
        const PointerSample down{1, at, PointerSample::Phase::Down};
        const PointerSample up{1, at, PointerSample::Phase::Up};
        runtime->ui().processPointers(std::span(&down, 1));
        runtime->ui().processPointers(std::span(&up, 1));
    }

    ManualClock clock;
    std::unique_ptr<app::GameRuntime> runtime;
    std::unique_ptr<content::GameContent> content;
};

TEST_P(RaceHud, EveryPartLiesOnScreenApartFromTheOthers) {
    ASSERT_TRUE(runtime);
    const HudCase c = GetParam();
    // The order follows the game's own path: the level card leads to the cars, Race loads the
    // track, and the intro is skipped before the start.
    tap("Level Card 0");
    tap("Race");
    tap("Skip Button");
    tap("Start Button");
    // Through the countdown in long frames: only the layout is looked at.
    for (int i = 0; i < 20; ++i) {
        // Twenty frames of a quarter second pass 5 seconds cheaply. The wait for the position
        // display below then confirms that the race runs.
        clock.advance(0.25);
        runtime->engine().runFrame();
    }
    ASSERT_TRUE(frameUntil("Position Info"));

    std::vector<std::string> parts = {"Race Info",   "Standings",    "Rev Gauge",    "Nitro Bar",
                                      "Nitro Label", "Pause Button", "Camera Button"};
    const std::vector<std::string> controls = {"Steer Left", "Steer Right", "Throttle",
                                               "Brake",      "Hand Brake",  "Nitro Button"};
    // With keys the seven parts and the map make 8 boxes; with touch the six controls bring them
    // to 14.
    if (c.touch) parts.insert(parts.end(), controls.begin(), controls.end());
    std::map<std::string, UiBox> boxes;
    for (const std::string& name : parts) {
        const auto widget = runtime->ui().findWidget(name);
        ASSERT_TRUE(widget) << name << " is not on screen";
        boxes[name] = widget->screenRect;
    }
    // The map's frame is its four edge strips.
    UiBox map{vec2(1e9f), vec2(-1e9f)};
    for (const char* edge : {"Minimap Top", "Minimap Bottom", "Minimap Left", "Minimap Right"}) {
        const auto strip = runtime->ui().findWidget(edge);
        ASSERT_TRUE(strip) << edge << " is not on screen";
        // The box starts inside out, so the first strip sets it and the others widen it.
        map.min = glm::min(map.min, strip->screenRect.min);
        map.max = glm::max(map.max, strip->screenRect.max);
    }
    // Stored as one box, so a part lying inside the frame counts as an overlap, and the strips are
    // not compared with each other.
    boxes["Minimap"] = map;
    // This matters most with keys, where no touch control may show.
    for (const std::string& name : controls)
        EXPECT_EQ(runtime->ui().findWidget(name).has_value(), c.touch) << name;

    // 48 units on a screen 720 high, scaled by height, less half a pixel for rounding: 47.5 at
    // 720, 71.5 at 1080.
    const float minSide = 48.0f * static_cast<float>(c.height) / 720.0f - 0.5f;
    for (const auto& [name, r] : boxes) {
        EXPECT_GE(r.min.x, -0.5f) << name << " runs off the left";
        EXPECT_GE(r.min.y, -0.5f) << name << " runs off the bottom";
        EXPECT_LE(r.max.x, c.width + 0.5f) << name << " runs off the right";
        EXPECT_LE(r.max.y, c.height + 0.5f) << name << " runs off the top";
        // Only what a finger presses has a least size; gauges and labels may be thinner.
        if (std::find(controls.begin(), controls.end(), name) != controls.end()) {
            EXPECT_GE(std::min(r.width(), r.height()), minSide) << name << " is too small";
        }
    }
    // The inner loop starts after the outer one, so each pair is compared once and no box with
    // itself: 91 pairs for 14 boxes.
    for (auto a = boxes.begin(); a != boxes.end(); ++a)
        for (auto b = std::next(a); b != boxes.end(); ++b)
            EXPECT_TRUE(a->second.intersect(b->second).empty()) << a->first << " overlaps " << b->first;

    // The banner advert along the top edge leaves every part uncovered.
    for (const WidgetInfo& w : runtime->ui().visibleWidgets()) {
        // Banner widgets are found by part of their name; if none is visible, nothing is checked
        // here.
        if (w.name.find("Banner") == std::string::npos) continue;
        for (const auto& [name, r] : boxes)
            EXPECT_TRUE(w.screenRect.intersect(r).empty()) << w.name << " covers " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RaceHud,
                         ::testing::Values(HudCase{1280, 720, false}, HudCase{2400, 1080, true},
                                           HudCase{1024, 768, true}),
                         [](const auto& p) {
                             // Test names must be unique and free of punctuation, such as
                             // 1280x720Keys or 1024x768Touch.
                             return fmt::format("{}x{}{}", p.param.width, p.param.height,
                                                p.param.touch ? "Touch" : "Keys");
                         });

}  // namespace
