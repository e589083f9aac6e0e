/*
 * Opens real windows and OpenGL ES contexts and checks what the caller gets: the context's
 * abilities, refusals of sizes too large, resize events, system facts and the text of a failed
 * start. The context is queried after Window::open, while the window is alive. Resizes travel from
 * the display server through EventPump to an AppEvents receiver. The failed starts run in child
 * processes, because they change the environment and end the process.
 */
#include "engine/gpu/context_info.h"
#include "engine/host/event_pump.h"
#include "engine/host/offscreen_context.h"
#include "engine/host/startup_error.h"
#include "engine/host/system_info.h"
#include "engine/host/window.h"
#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

// Keeps the reported sizes in order of arrival, so a test can wait for the first and compare the
// last.
struct SizeRecorder : AppEvents {
    std::vector<ivec2> sizes;
    void onApplicationPause(bool) override {}
    void onQuitRequested() override {}
    void onResized(ivec2 drawablePixels) override { sizes.push_back(drawablePixels); }
};

TEST(ParseWindowSize, AcceptsWidthByHeightOnly) {
    EXPECT_EQ(parseWindowSize("1280x720"), ivec2(1280, 720));
    EXPECT_EQ(parseWindowSize("1x1"), ivec2(1, 1));
    for (const char* bad : {"", "1280", "1280x", "x720", "0x720", "-5x720", "12a0x720", "1280x720x"})
        EXPECT_FALSE(parseWindowSize(bad)) << bad;
}

TEST(Window, OpensAnOpenGlEs31ContextWithoutVsync) {
    auto opened = Window::open({.width = 256, .height = 128, .hidden = true});
    ASSERT_TRUE(opened.window) << opened.error << ": " << opened.detail;
    GpuContextInfo gpu = queryContextInfo();
    EXPECT_TRUE(gpu.atLeast(3, 1)) << gpu.version;
    EXPECT_TRUE(gpu.floatColourBuffers);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(gpu.version.rfind("OpenGL ES", 0), 0u) << gpu.version;
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    EXPECT_EQ(opened.window->drawableSize(), ivec2(256, 128));
}

TEST(Window, ASizeTheDeviceCannotDrawIsRefusedNamingTheLargest) {
    // Declared outside the block so the limits outlive the small window that is open while they
    // are read.
    GpuContextInfo gpu;
    {
        auto small = Window::open({.width = 64, .height = 64, .hidden = true});
        ASSERT_TRUE(small.window) << small.error;
        gpu = queryContextInfo();
    }
    ASSERT_GT(gpu.largestWidth, 0);
    // The platform library makes no window wider than 16384 on any device.
    const int largest = std::min(gpu.largestWidth, 16384);
    // One pixel past the limit must already be refused: a device limit of 32768 gives largest =
    // 16384 and a request for 16385.
    auto wide = Window::open({.width = largest + 1, .height = 720, .hidden = true});
    EXPECT_FALSE(wide.window);
    EXPECT_EQ(wide.error, fmt::format("the size {}x720 is larger than this device can draw (at most {}x{})",
                                      largest + 1, largest, std::min(gpu.largestHeight, 16384)));

    std::string error;
    // No window is involved here, so the message names the device's own limits without the 16384
    // cap.
    auto offscreen = OffscreenContext::create({99999, 99999}, &error);
    EXPECT_FALSE(offscreen);
    EXPECT_EQ(error, fmt::format("the size 99999x99999 is larger than this device can draw (at most {}x{})",
                                 gpu.largestWidth, gpu.largestHeight));
    EXPECT_TRUE(OffscreenContext::create({gpu.largestWidth, 64}, &error)) << error;
}

TEST(Window, AResizeReachesTheAppWithTheNewDrawableSize) {
    auto opened = Window::open({.width = 320, .height = 240});
    ASSERT_TRUE(opened.window) << opened.error;
    Window& window = *opened.window;
    Input input;
    SizeRecorder app;
    EventPump pump(input, app);
    pump.setWindow(&window);
    // Handles events already queued by opening the window, then forgets their sizes, so that the
    // loop below waits for a reply to setSize.
    pump.pump();
    app.sizes.clear();

    window.setSize({400, 300});
    // The display server answers in its own time; poll for its reply, bounded.
    for (int i = 0; i < 200 && app.sizes.empty(); ++i) {
        // 200 rounds of 10 ms bound the wait at about two seconds.
        SDL_Delay(10);
        pump.pump();
    }
    ASSERT_FALSE(app.sizes.empty()) << "no resize event arrived";
    EXPECT_EQ(app.sizes.back(), ivec2(400, 300));
    EXPECT_EQ(window.drawableSize(), ivec2(400, 300));
}

TEST(SystemInfo, DescribesTheContextAndHonoursTheDataFolder) {
    auto opened = Window::open({.width = 64, .height = 64, .hidden = true});
    ASSERT_TRUE(opened.window) << opened.error;
    GpuContextInfo gpu = queryContextInfo();
    auto folder = std::filesystem::temp_directory_path() / "korvath-host-data";
    SystemInfo info = querySystemInfo(&gpu, folder);
    EXPECT_GE(info.processorCount, 1);
    EXPECT_GT(info.systemMemoryMB, 0);
    EXPECT_EQ(info.graphicsMemoryMB, estimateGraphicsMemoryMB(info.systemMemoryMB));
    EXPECT_EQ(info.graphicsDeviceVersion, gpu.version);
    EXPECT_TRUE(info.supportsComputeShaders);
    EXPECT_FALSE(info.supportsRayTracing);
    EXPECT_EQ(info.platform, "Linux");
    EXPECT_EQ(info.userDataFolder, folder);
}

TEST(SystemInfo, GraphicsMemoryEstimateIsAQuarterOfSystemMemoryWithinBounds) {
    struct Case {
        int systemMB, graphicsMB;
    };
    // A quarter of 512 is 128, raised to the floor of 256; a quarter of 65536 is 16384, cut to the
    // ceiling of 4096.
    for (Case c : {Case{16384, 4096}, Case{8192, 2048}, Case{512, 256}, Case{0, 256}, Case{65536, 4096}})
        EXPECT_EQ(estimateGraphicsMemoryMB(c.systemMB), c.graphicsMB) << c.systemMB;
}

/// What a failed start prints, run in a fresh child process so no display is open in it yet.
void openOrExit() {
    auto opened = Window::open({.width = 64, .height = 64, .hidden = true});
    if (!opened.window) exitWithStartupError(opened.error);
    // A start that works ends with code 0, which the tests below tell apart from the failure's
    // code 1.
    std::exit(0);
}

class StartupFailure : public ::testing::Test {
  protected:
    // The threadsafe style runs the test binary again for the child instead of going on from a
    // bare fork, so the child does not inherit half-copied state from windows opened by earlier
    // tests.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StartupFailure, NoDisplayIsOneClearLine) {
    // The environment changes stay in the child. The anchors make the pattern cover the child's
    // whole error output, so one extra line fails the test.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "x11", 1);
            openOrExit();
        },
        ::testing::ExitedWithCode(1), "^korvath: no display available \\(is DISPLAY set\\?\\)\n$");
}

TEST_F(StartupFailure, AnOldOpenGlEsIsOneClearLine) {
    EXPECT_EXIT(
        {
            // Mesa then offers no more than OpenGL ES 3.0.
            setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
            openOrExit();
        },
        ::testing::ExitedWithCode(1),
        "^korvath: OpenGL ES 3.1 with float colour buffers is not available\n$");
}

}  // namespace
}  // namespace engine
