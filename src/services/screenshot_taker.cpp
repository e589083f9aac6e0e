#include "services/screenshot_taker.h"

#include "engine/core/log.h"
#include "engine/host/png_capture.h"
#include "engine/host/system_info.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"

#include <fmt/format.h>

using engine::logError;
using engine::logInfo;

std::filesystem::path ScreenshotTaker::folder() const {
    std::filesystem::path relative(screenshotFolder);
    if (relative.is_absolute()) relative = relative.relative_path();
    // Keep the folder inside the data folder whatever the setting says.
    std::filesystem::path clean;
    for (const auto& part : relative.lexically_normal())
        if (part != ".." && part != ".") clean /= part;
    std::filesystem::path data;
    if (const auto* info = world().service<engine::SystemInfo>(); info && !info->userDataFolder.empty())
        data = info->userDataFolder;
    else if (const auto* prefs = world().service<engine::Preferences>())
        data = prefs->filePath().parent_path();
    return data / clean;
}

std::filesystem::path ScreenshotTaker::nextPath() const {
    const std::time_t now = clock();
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string base = screenshotFileName + "_" + stamp;
    const std::filesystem::path dir = folder();
    std::filesystem::path path = dir / (base + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / fmt::format("{}_{}.png", base, n);
    return path;
}

void ScreenshotTaker::start() {
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    // Only a warning: a read-only data folder already has its one error from the saved settings,
    // and a screenshot that then fails reports itself.
    if (ec) engine::logWarning("Screenshot folder {} could not be made: {}", folder().string(), ec.message());
}

void ScreenshotTaker::update() {
    const auto* input = world().service<engine::Input>();
    if (input && input->getKeyDown(screenshotKey)) TakeScreenshot();
}

void ScreenshotTaker::TakeScreenshot() {
    startRoutine(CaptureAtEndOfFrame());
}

engine::Routine ScreenshotTaker::CaptureAtEndOfFrame() {
    // The frame has drawn by its end, so the capture shows it whole.
    co_await engine::endOfFrame();
    const std::filesystem::path path = nextPath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto& screen = world().screen();
    const engine::ivec2 size{screen.width, screen.height};
    const auto* custom = world().service<ScreenCapture>();
    const bool saved =
        custom && custom->capture ? custom->capture(path, size) : engine::captureFramebufferPng(path, size);
    if (saved)
        logInfo("Screenshot saved to: {}", path.string());
    else
        logError("Screenshot could not be saved to: {}", path.string());
}
