#pragma once

#include "engine/core/maths.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

/// How the screen is captured to a PNG; a world may provide its own (a test, an offscreen host).
/// The default reads the window's framebuffer.
struct ScreenCapture {
    std::function<bool(const std::filesystem::path& file, engine::ivec2 size)> capture;
};

/// A developer's key: saves a PNG of the screen, named by local date and time, into a folder
/// inside the data folder. Two in one second get numbered names; a failed capture logs an error.
class ScreenshotTaker : public engine::Component {
  public:
    std::string screenshotFolder = "Screenshots";
    std::string screenshotFileName = "Screenshot";
    engine::Key screenshotKey = engine::Key::I;
    /// Resolution multiplier; the framebuffer capture takes the drawable size whatever it says.
    int superSize = 1;
    /// Seconds since the epoch; replaceable so runs can be reproduced.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };

    /// The folder screenshots go to, resolved inside the data folder.
    std::filesystem::path folder() const;
    /// The file the next screenshot would take.
    std::filesystem::path nextPath() const;

    void start() override;
    void update() override;

  private:
    void TakeScreenshot();
    engine::Routine CaptureAtEndOfFrame();
};
