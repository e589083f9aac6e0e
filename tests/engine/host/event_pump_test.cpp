/*
 * Feeds events through SDL's queue into the pump and checks both of its outputs: the input state,
 * and the pause, quit and resize calls on the application. Each test pushes events, runs a frame
 * and then looks at the result, so events pushed together are handled in the same frame. State
 * such as held keys, touches and the pause flag carries on from one frame to the next within a
 * test.
 */
#include "engine/host/event_pump.h"
#include "engine/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Keeps every call in order instead of the latest state, so a doubled or missing notification is
// visible.
struct RecordedApp : AppEvents {
    std::vector<bool> pauses;
    int quits = 0;
    std::vector<ivec2> sizes;

    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    void onQuitRequested() override { ++quits; }
    void onResized(ivec2 drawablePixels) override { sizes.push_back(drawablePixels); }
};

/// Events pushed into SDL's real queue, as the platform would queue them; no window needed.
class EventPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The queue has to exist before events can be pushed. SDL counts these starts, and
        // TearDown gives back the one taken here.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void pushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<std::uint8_t>(id);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void pushKey(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Sets the key symbol and leaves the scancode at 0, so a key can be recognised by its
        // symbol alone.
        event.key.keysym.sym = key;
        event.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void pushFinger(std::uint32_t type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        // Any id will do that is not one of SDL's reserved ones for touches made from the mouse.
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // The input begins its frame before the events arrive. In the other order, presses delivered
    // by the pump would be treated as belonging to the frame before.
    void frame() {
        input.beginFrame(1.0f / 60);
        pump.pump();
    }

    Input input;
    RecordedApp app;
    // Declared last because it is built from the two members above, and members are constructed in
    // order of declaration.
    EventPump pump{input, app};
};

TEST_F(EventPumpTest, MinimiseAndRestoreEachPauseOrResumeExactlyOnce) {
    // A window manager sends focus changes along with the minimise and the restore.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_EQ(app.pauses, std::vector<bool>{true});
    EXPECT_TRUE(pump.paused());

    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // A second restore while already running must not count as another resume.
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    frame();
    EXPECT_EQ(app.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(pump.paused());
}

TEST_F(EventPumpTest, PauseAndResumeInOneFrameAreBothHeard) {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Restoring from maximised while running is no resume.
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    frame();
    // Both changes are reported although the state at the end of the frame equals that at its
    // start. The later restore adds nothing.
    EXPECT_EQ(app.pauses, (std::vector<bool>{true, false}));
}

TEST_F(EventPumpTest, QuitAndCloseAskToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    frame();
    // The two requests are passed on separately and not merged into one.
    EXPECT_EQ(app.quits, 2);
}

TEST_F(EventPumpTest, KeysArriveByWhatIsPrintedOnThemAndRepeatsAreNotPresses) {
    pushKey(SDLK_a, true);
    pushKey(SDLK_7, true);
    pushKey(SDLK_F12, true);
    pushKey(SDLK_LEFT, true);
    frame();
    for (Key key : {Key::A, Key::Digit7, Key::F12, Key::Left}) {
        EXPECT_TRUE(input.getKeyDown(key)) << static_cast<int>(key);
    }

    // The key is still held from the frame before, so a repeat keeps it down without reporting a
    // new press.
    pushKey(SDLK_a, true, /*repeat=*/true);
    frame();
    EXPECT_TRUE(input.getKey(Key::A));
    EXPECT_FALSE(input.getKeyDown(Key::A));

    pushKey(SDLK_a, false);
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::A));
}

TEST_F(EventPumpTest, SeveralFingersAreSeparateTouches) {
    pushFinger(SDL_FINGERDOWN, 11, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 12, 0.75f, 0.5f);
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    ASSERT_NE(input.findTouch(11), nullptr);
    ASSERT_NE(input.findTouch(12), nullptr);
    EXPECT_EQ(input.findTouch(12)->phase, TouchPhase::Began);

    pushFinger(SDL_FINGERMOTION, 12, 0.8f, 0.5f);
    pushFinger(SDL_FINGERUP, 11, 0.25f, 0.5f);
    frame();
    EXPECT_EQ(input.findTouch(12)->phase, TouchPhase::Moved);
    // A lifted finger can still be found in the frame in which it ends, so game code gets to see
    // the Ended phase.
    EXPECT_EQ(input.findTouch(11)->phase, TouchPhase::Ended);

    // The mouse's own copies of touches are not fingers.
    SDL_Event copy{};
    copy.type = SDL_FINGERDOWN;
    // This id marks a touch that SDL made from the mouse, so finger 13 must not appear.
    copy.tfinger.touchId = SDL_MOUSE_TOUCHID;
    copy.tfinger.fingerId = 13;
    SDL_PushEvent(&copy);
    frame();
    EXPECT_EQ(input.findTouch(13), nullptr);
}

TEST_F(EventPumpTest, MouseCopiesOfTouchesAreIgnored) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 40;
    motion.motion.y = 30;
    SDL_PushEvent(&motion);
    SDL_Event fromTouch{};
    fromTouch.type = SDL_MOUSEBUTTONDOWN;
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    fromTouch.button.button = SDL_BUTTON_LEFT;
    fromTouch.button.x = 90;
    SDL_PushEvent(&fromTouch);
    frame();
    // The press carried x = 90. The position staying at (40, 30) shows that the copied event is
    // dropped whole, its coordinates as well as its button.
    EXPECT_EQ(input.mousePosition(), vec2(40, 30));
    EXPECT_FALSE(input.getMouseButton(MouseButton::Left));
}

}  // namespace
}  // namespace engine
