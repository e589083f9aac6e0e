// The garage through the runtime the game uses, drawn offscreen at three screen shapes: every
// screen is opened by tapping its buttons, checked for controls that are off screen, overlap or
// are too small for a finger, and saved as a picture when KORVATH_SHOT_DIR names a folder.
#include "content/screens/garage_scene.h"
#include "engine/gpu/device.h"
#include "engine/host/png_capture.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "support/booted_game.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace engine;

struct ScreenSize {
    int width, height;
};

/// The garage on a fresh data folder at one screen size.
class Garage : public support::BootedGame {
  public:
    explicit Garage(ScreenSize size)
        : BootedGame({.width = size.width,
                      .height = size.height,
                      .frameSeconds = 1.0 / 60.0,
                      .firstScene = content::kGarageScene}),
          size_(size) {
        if (ready()) frames(4);
    }
    /// Controls on screen lie inside it, keep the touch size and do not overlap each other.
    void checkLayout(const std::string& screen) {
        const float minSide = 48.0f * static_cast<float>(size_.height) / 720.0f - 0.5f;
        std::vector<WidgetInfo> controls;
        for (const WidgetInfo& w : ui().visibleWidgets()) {
            const Object& o = *w.object;
            if (!o.getComponent<Button>() && !o.getComponent<Slider>() && !o.getComponent<Toggle>() &&
                !o.getComponent<Dropdown>())
                continue;
            if (!ui().reachable(w)) continue;  // under a modal
            const UiBox& r = w.screenRect;
            EXPECT_GE(r.min.x, -0.5f) << screen << ": " << w.name << " runs off the left";
            EXPECT_GE(r.min.y, -0.5f) << screen << ": " << w.name << " runs off the bottom";
            EXPECT_LE(r.max.x, size_.width + 0.5f) << screen << ": " << w.name << " runs off the right";
            EXPECT_LE(r.max.y, size_.height + 0.5f) << screen << ": " << w.name << " runs off the top";
            EXPECT_GE(std::min(r.width(), r.height()), minSide)
                << screen << ": " << w.name << " is too small";
            controls.push_back(w);
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const UiBox overlap = controls[i].screenRect.intersect(controls[j].screenRect);
                EXPECT_TRUE(overlap.empty())
                    << screen << ": " << controls[i].name << " overlaps " << controls[j].name;
            }
    }

    void shot(const std::string& screen) {
        checkLayout(screen);
        const char* folder = std::getenv("KORVATH_SHOT_DIR");
        if (!folder) return;
        frames(2);
        keep(fmt::format("garage-{}-{}x{}", screen, size_.width, size_.height), pixels());
    }

  private:
    ScreenSize size_;
};

class GarageScreens : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(GarageScreens, EveryScreenFitsAndKeepsItsControlsApart) {
    Garage garage(GetParam());
    ASSERT_TRUE(garage.ready());
    garage.shot("levels");
    garage.tap("Level Card 1");  // locked: the unlock offer
    garage.shot("unlock");
    garage.tap("Level Purchase Yes");  // 1400 coins do not cover 1500
    garage.shot("short-of-coins");
    garage.tap("Watch Ads Offer No");
    garage.tap("Settings Button");
    garage.shot("settings");
    garage.tap("Settings Close");
    garage.tap("Exit Button");
    garage.shot("exit");
    garage.tap("Exit No");
    garage.tap("Level Card 0");
    garage.shot("cars");
    garage.tap("Next Car");
    garage.tap("Next Car");  // a car for sale
    garage.shot("car-for-sale");
    garage.tap("Controls");
    garage.shot("controls");
    garage.tap("Control Close");
    garage.tap("Customise");
    garage.shot("customise");
    // A car dressed up: wide skirts, the big wing, another rim, a roof scoop and pink neon.
    for (const char* choice : {"Skirts 2", "Spoiler 3", "Rims 2", "Roof 1", "Neon 1", "Paint 2"})
        garage.tap(choice);
    garage.frames(30);
    garage.shot("customised");
}

INSTANTIATE_TEST_SUITE_P(Shapes, GarageScreens,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080},
                                           ScreenSize{1024, 768}),
                         [](const auto& p) { return fmt::format("{}x{}", p.param.width, p.param.height); });

}  // namespace
