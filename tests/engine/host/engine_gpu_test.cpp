/*
 * Runs whole engine frames on a manual clock, with real SDL events and, in one test, a real
 * window, and checks what reaches the world, the listeners, the saved settings and the HTTP
 * client. Time moves when a component or the frame pacing moves the clock, so frame lengths can be
 * compared with exact values. Events are pushed into the SDL queue first and take effect in the
 * next frame that is run.
 */
#include "engine/host/clock.h"
#include "engine/host/engine.h"
#include "engine/host/window.h"
#include "engine/net/http_client.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/storage/preferences.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct PauseListener : Component {
    std::vector<bool> heard;
    void onApplicationPause(bool paused) override { heard.push_back(paused); }
};

/// Takes clock time in each update, as game code would.
struct Work : Component {
    ManualClock* clock = nullptr;
    double seconds = 0.0;
    void update() override { clock->advance(seconds); }
};

// The client takes ownership of the transport, so the count is kept in an integer of the test,
// which has to outlive the client.
struct CountingTransport : HttpTransport {
    int* polls;
    explicit CountingTransport(int* counter) : polls(counter) {}
    HttpTransferId send(const HttpRequestDesc&) override { return 1; }
    void poll(std::vector<HttpCompletion>&) override { ++*polls; }
    void cancel(HttpTransferId) override {}
};

// Deletes whatever an earlier run left under this name, so settings found there must have been
// written by the current test.
std::filesystem::path freshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / "korvath-host-engine" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The window event id is used for window events and stays 0 for others, such as quit. A failed
// ASSERT returns from this helper alone; the calling test is marked as failed but carries on.
void pushEvent(std::uint32_t type, std::uint8_t windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class EngineTest : public ::testing::Test {
  protected:
    // The SDL queue belongs to the whole process, so events left by an earlier test would
    // otherwise be heard here.
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    ManualClock clock{50.0};
};

TEST_F(EngineTest, FramesRunOnTheClockAtTheCapOrAtTheTimeTheyTake) {
    struct Case {
        int targetFrameRate;
        double workSeconds;  // clock time each frame's update takes
        float expectedDt;
    };
    // At a cap of 30 the work takes 0.005 s and the wait fills the rest, so the step is 1/30 s.
    // With -1 or 0 there is no cap, and the step is the work itself: 0.02 s or 0.05 s.
    for (Case c : {Case{30, 0.005, 1.0f / 30}, Case{60, 0.0, 1.0f / 60}, Case{-1, 0.02, 0.02f},
                   Case{0, 0.05, 0.05f}}) {
        SCOPED_TRACE(c.targetFrameRate);
        Engine engine(clock);
        engine.world().time().targetFrameRate = c.targetFrameRate;
        auto& work = engine.world().activeScene().createObject("Work").addComponent<Work>();
        work.clock = &clock;
        work.seconds = c.workSeconds;
        engine.runFrame();  // the first frame has no frame before it to measure from
        for (int frame = 0; frame < 4; ++frame) {
            engine.runFrame();
            EXPECT_FLOAT_EQ(engine.world().time().unscaledDeltaTime, c.expectedDt);
        }
    }
}

TEST_F(EngineTest, MinimiseAndRestoreReachTheWorldAndListenersOnceEachAndSaveSettings) {
    auto folder = freshFolder("pause");
    Preferences preferences(folder);
    Engine engine(clock, {.preferences = &preferences});
    std::vector<bool> audio;
    engine.addPauseListener([&](bool paused) { audio.push_back(paused); });
    auto& component = engine.world().activeScene().createObject("Listener").addComponent<PauseListener>();
    engine.runFrame();

    // Leaves an unsaved change, so there is something to write when the pause arrives.
    preferences.setInt("Level", 3);
    pushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    // Minimising also takes the focus away. Two events therefore mean one pause, and the lists
    // compared at the end would show a second one.
    pushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    engine.runFrame();
    EXPECT_TRUE(engine.world().applicationPaused());
    EXPECT_FALSE(preferences.isDirty()) << "settings are saved when the app goes to the background";
    // A second object on the same folder has to read the value from disk, which proves that it was
    // written and not just marked as saved.
    EXPECT_EQ(Preferences(folder).getInt("Level"), 3);

    pushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    pushEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    engine.runFrame();
    EXPECT_FALSE(engine.world().applicationPaused());
    EXPECT_EQ(component.heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(audio, (std::vector<bool>{true, false}));
}

TEST_F(EngineTest, AQuitEventEndsTheLoopAndSavesSettings) {
    auto folder = freshFolder("quit");
    Preferences preferences(folder);
    Engine engine(clock, {.preferences = &preferences});
    preferences.setString("Name", "Ada");
    // Queued before the loop starts, since nothing else in this test would end it.
    pushEvent(SDL_QUIT);
    engine.run();  // returns only once the quit is heard
    EXPECT_TRUE(engine.world().quitRequested());
    EXPECT_EQ(Preferences(folder).getString("Name"), "Ada");
}

TEST_F(EngineTest, TheHttpClientIsPolledOnceAFrame) {
    int polls = 0;
    HttpClient http(std::make_unique<CountingTransport>(&polls));
    Engine engine(clock, {.http = &http});
    for (int frame = 0; frame < 4; ++frame)
        engine.runFrame();
    EXPECT_EQ(polls, 4);
}

TEST_F(EngineTest, TheScreenFollowsTheWindowFromTheNextFrame) {
    auto opened = Window::open({.width = 320, .height = 240});
    ASSERT_TRUE(opened.window) << opened.error;
    Engine engine(clock);
    // The size is taken over on attaching, before any frame has run, as the two checks below
    // expect.
    engine.attachWindow(*opened.window);
    Screen& screen = engine.world().screen();
    EXPECT_EQ(ivec2(screen.width, screen.height), ivec2(320, 240));
    EXPECT_EQ(ivec2(screen.renderWidth, screen.renderHeight), ivec2(320, 240));

    opened.window->setSize({400, 300});
    // The display server answers in its own time; bounded by frames, not by a clock.
    for (int i = 0; i < 200 && screen.width != 400; ++i) {
        // Waits 10 ms a turn for at most 200 turns, so about two seconds at the least before
        // giving up. The frame has to run inside the loop, because that is what picks up the
        // resize event.
        SDL_Delay(10);
        engine.runFrame();
    }
    EXPECT_EQ(ivec2(screen.width, screen.height), ivec2(400, 300));
    EXPECT_EQ(ivec2(screen.renderWidth, screen.renderHeight), ivec2(400, 300))
        << "a render size that followed the window goes on following it";

    // A render size chosen apart from the window stays as chosen.
    screen.renderWidth = 200;
    // From here the render size differs from the window size, which marks it as chosen by hand.
    screen.renderHeight = 150;
    opened.window->setSize({480, 360});
    for (int i = 0; i < 200 && screen.width != 480; ++i) {
        SDL_Delay(10);
        engine.runFrame();
    }
    EXPECT_EQ(ivec2(screen.width, screen.height), ivec2(480, 360));
    EXPECT_EQ(ivec2(screen.renderWidth, screen.renderHeight), ivec2(200, 150));
}

}  // namespace
}  // namespace engine
