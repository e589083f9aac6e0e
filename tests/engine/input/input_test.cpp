/*
 * Drives Input with made-up key, mouse and touch events and checks what a game would read back in
 * the same frame. Each simulated frame starts with beginFrame, which takes the frame time and
 * retires the edges and lifted fingers of the frame before; events follow, then the reads. Held
 * keys and resting fingers carry over from frame to frame, so the steps within a test depend on
 * their order. No window or real device is involved.
 */
#include "engine/input/input.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Holds exactly the given keys, releasing any others that were held.
void holdOnly(Input& input, std::initializer_list<Key> keys) {
    // Starts at 1 to leave out the key with value 0, and stops before Count, which is a number of
    // keys and not a key.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        Key key = static_cast<Key>(k);
        bool wanted = std::find(keys.begin(), keys.end(), key) != keys.end();
        // Sends an event only where the state differs, so a key held over several frames gets one
        // press and no repeats.
        if (input.getKey(key) != wanted) input.keyEvent(key, wanted);
    }
}

// One simulated frame: dt is in seconds, and expected is the axis value read after the keys of
// this same frame are applied.
struct AxisFrame {
    float dt;
    std::initializer_list<Key> held;
    float expected;
};
// The frames run in order on one Input, so each expected value builds on the one before.
struct AxisCase {
    const char* name;
    Axis axis;
    std::vector<AxisFrame> frames;
};

// The axis moves at 3 per second, so a frame of 0.1 s is a step of 0.3. Letting go from 1.0 gives
// 0.7, then 0.1 after 0.2 s, and the next step of 0.6 stops at 0 instead of running on to -0.5.
// Turning from 0.6 to the left drops to 0 first and then steps to -0.3. In the last case a frame
// of zero length still makes that drop, from 0.3 to 0, but adds no step.
TEST(InputAxis, SmoothsTowardHeldDirectionAndSnapsThroughZero) {
    const std::vector<AxisCase> cases = {
        {"rises at 3/s, read in the frame of the press, capped at 1",
         Axis::Horizontal,
         {{0.1f, {Key::Right}, 0.3f}, {0.1f, {Key::Right}, 0.6f}, {0.5f, {Key::Right}, 1.0f}}},
        {"falls back at 3/s and rests at 0",
         Axis::Horizontal,
         {{0.5f, {Key::D}, 1.0f}, {0.1f, {}, 0.7f}, {0.2f, {}, 0.1f}, {0.2f, {}, 0.0f}}},
        {"opposite direction snaps to 0 then moves on in the same frame",
         Axis::Horizontal,
         {{0.2f, {Key::Right}, 0.6f}, {0.1f, {Key::Left}, -0.3f}, {0.1f, {Key::D}, 0.3f}}},
        {"both directions cancel and fall back",
         Axis::Horizontal,
         {{0.2f, {Key::A}, -0.6f}, {0.1f, {Key::A, Key::Right}, -0.3f}}},
        {"vertical uses up/down and W/S",
         Axis::Vertical,
         {{0.1f, {Key::Up}, 0.3f},
          {0.1f, {Key::W}, 0.6f},
          {0.1f, {Key::S}, -0.3f},
          {0.1f, {Key::Down}, -0.6f}}},
        {"horizontal keys leave vertical at rest", Axis::Vertical, {{0.3f, {Key::Right, Key::A}, 0.0f}}},
        {"frame time of zero holds the value",
         Axis::Horizontal,
         {{0.1f, {Key::Right}, 0.3f}, {0.0f, {Key::Left}, 0.0f}, {0.0f, {}, 0.0f}}},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Input per case puts the axis back at 0 with no key held.
        Input input;
        int frame = 0;
        for (const AxisFrame& f : c.frames) {
            SCOPED_TRACE(frame++);
            input.beginFrame(f.dt);
            holdOnly(input, f.held);
            EXPECT_NEAR(input.getAxis(c.axis), f.expected, 1e-5f);
            // Reading twice in a frame gives the same value.
            EXPECT_NEAR(input.getAxis(c.axis), f.expected, 1e-5f);
        }
    }
}

TEST(InputAxis, RawAxisAndNamesMatchEnumAccess) {
    Input input;
    input.beginFrame(0.1f);
    input.keyEvent(Key::Left, true);
    // The raw axis jumps straight to -1, while the smoothed one below has moved only 0.1 s * 3 =
    // 0.3.
    EXPECT_EQ(input.getAxisRaw(Axis::Horizontal), -1.0f);
    EXPECT_EQ(input.getAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.3f, 1e-5f);
    // Left is still held, so -1 and +1 add up to 0.
    input.keyEvent(Key::D, true);
    EXPECT_EQ(input.getAxisRaw(Axis::Horizontal), 0.0f);
    input.keyEvent(Key::W, true);
    EXPECT_EQ(input.getAxisRaw("Vertical"), 1.0f);

    int errors = 0;
    // The sink refers to the local counter, so it has to be replaced before this test returns.
    Log::setSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    EXPECT_EQ(input.getAxis("Steer"), 0.0f);
    EXPECT_EQ(input.getAxisRaw("Steer"), 0.0f);
    Log::setSink({});
    // Two reads of the unknown name give a single error, so a game reading it in every frame does
    // not flood the log.
    EXPECT_EQ(errors, 1);
}

TEST(InputKeys, EdgesLastOneFrame) {
    Input input;
    input.beginFrame(0.016f);
    input.keyEvent(Key::Space, true);
    EXPECT_TRUE(input.getKeyDown(Key::Space));
    EXPECT_TRUE(input.getKey(Key::Space));
    EXPECT_TRUE(input.anyKeyDown());
    EXPECT_FALSE(input.getKeyDown(Key::Enter));

    input.beginFrame(0.016f);
    input.keyEvent(Key::Space, true);  // A repeat while held is no new press.
    EXPECT_FALSE(input.getKeyDown(Key::Space));
    EXPECT_TRUE(input.getKey(Key::Space));

    input.beginFrame(0.016f);
    input.keyEvent(Key::Space, false);
    EXPECT_TRUE(input.getKeyUp(Key::Space));
    EXPECT_FALSE(input.getKey(Key::Space));

    input.beginFrame(0.016f);
    EXPECT_FALSE(input.getKeyUp(Key::Space));
    EXPECT_FALSE(input.anyKey());

    // Pressed and released between two frames: both edges show, nothing is held.
    input.keyEvent(Key::F5, true);
    input.keyEvent(Key::F5, false);
    EXPECT_TRUE(input.getKeyDown(Key::F5));
    EXPECT_TRUE(input.getKeyUp(Key::F5));
    EXPECT_FALSE(input.getKey(Key::F5));
}

TEST(InputTouch, SeveralFingersKeepIndependentPhases) {
    Input input;
    // Gives an empty optional for an unknown finger, so a missing touch shows as a failed
    // comparison and not as a null pointer being read.
    auto phaseOf = [&](int id) {
        const Touch* t = input.findTouch(id);
        return t ? std::optional<TouchPhase>(t->phase) : std::nullopt;
    };

    input.beginFrame(0.016f);
    input.touchEvent(1, {100, 200}, TouchPhase::Began);
    input.touchEvent(2, {300, 50}, TouchPhase::Began);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(phaseOf(1), TouchPhase::Began);
    EXPECT_EQ(phaseOf(2), TouchPhase::Began);

    input.beginFrame(0.016f);
    input.touchEvent(1, {110, 190}, TouchPhase::Moved);
    // Moves within a frame add up: the delta runs from where the finger stood at the end of the
    // last frame, (120, 180) - (100, 200) = (20, -20).
    input.touchEvent(1, {120, 180}, TouchPhase::Moved);
    input.touchEvent(3, {5, 5}, TouchPhase::Began);
    EXPECT_EQ(phaseOf(1), TouchPhase::Moved);
    EXPECT_EQ(input.findTouch(1)->position, vec2(120, 180));
    EXPECT_EQ(input.findTouch(1)->deltaPosition, vec2(20, -20));
    // Finger 2 sent no event in this frame, and beginFrame has turned its Began into Stationary.
    EXPECT_EQ(phaseOf(2), TouchPhase::Stationary);
    EXPECT_EQ(phaseOf(3), TouchPhase::Began);

    input.beginFrame(0.016f);
    // Lifted and cancelled fingers stay readable until the next beginFrame, so the game can see
    // how they ended.
    input.touchEvent(2, {300, 60}, TouchPhase::Ended);
    input.touchEvent(3, {5, 5}, TouchPhase::Cancelled);
    EXPECT_EQ(phaseOf(1), TouchPhase::Stationary);
    EXPECT_EQ(input.findTouch(1)->deltaPosition, vec2(0, 0));
    EXPECT_EQ(phaseOf(2), TouchPhase::Ended);
    EXPECT_EQ(input.findTouch(2)->position, vec2(300, 60));
    EXPECT_EQ(phaseOf(3), TouchPhase::Cancelled);
    input.touchEvent(2, {0, 0}, TouchPhase::Moved);  // Lifted fingers ignore late moves.
    EXPECT_EQ(phaseOf(2), TouchPhase::Ended);

    input.beginFrame(0.016f);
    // Fingers 2 and 3 are gone now, and the remaining one is found at index 0 although its id is
    // 1.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 1);
    EXPECT_EQ(phaseOf(2), std::nullopt);
}

TEST(InputTouch, TapWithinOneFrameShowsBeganThenEnded) {
    Input input;
    input.beginFrame(0.016f);
    input.touchEvent(7, {10, 10}, TouchPhase::Began);
    input.touchEvent(7, {12, 10}, TouchPhase::Ended);
    ASSERT_NE(input.findTouch(7), nullptr);
    // The lift has arrived already but is held back for a frame; otherwise code that reads once
    // per frame would never see Began.
    EXPECT_EQ(input.findTouch(7)->phase, TouchPhase::Began);

    input.beginFrame(0.016f);
    ASSERT_NE(input.findTouch(7), nullptr);
    EXPECT_EQ(input.findTouch(7)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.findTouch(7)->position, vec2(12, 10));

    input.beginFrame(0.016f);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputTouch, MouseActsAsFingerOnlyWhenSwitchedOn) {
    Input input;
    input.beginFrame(0.016f);
    // The position is remembered even while the mouse is no finger; the finger that begins further
    // down starts from this (40, 60).
    input.mouseMove({40, 60});
    input.mouseButton(MouseButton::Left, true);
    EXPECT_TRUE(input.getMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(input.touchCount(), 0);
    input.mouseButton(MouseButton::Left, false);

    input.setMouseIsFinger(true);
    input.beginFrame(0.016f);
    // The left button alone acts as a finger.
    input.mouseButton(MouseButton::Right, true);
    EXPECT_EQ(input.touchCount(), 0);
    input.mouseButton(MouseButton::Left, true);
    const Touch* finger = input.findTouch(Input::kMouseFingerId);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->phase, TouchPhase::Began);
    EXPECT_EQ(finger->position, vec2(40, 60));

    input.beginFrame(0.016f);
    input.mouseMove({50, 80});
    finger = input.findTouch(Input::kMouseFingerId);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->phase, TouchPhase::Moved);
    EXPECT_EQ(finger->deltaPosition, vec2(10, 20));

    input.beginFrame(0.016f);
    input.mouseButton(MouseButton::Left, false);
    ASSERT_NE(input.findTouch(Input::kMouseFingerId), nullptr);
    EXPECT_EQ(input.findTouch(Input::kMouseFingerId)->phase, TouchPhase::Ended);
    input.beginFrame(0.016f);
    EXPECT_EQ(input.touchCount(), 0);

    // Switching off while the button is held cancels the finger rather than leaving it down.
    input.mouseButton(MouseButton::Left, true);
    input.beginFrame(0.016f);
    input.setMouseIsFinger(false);
    ASSERT_NE(input.findTouch(Input::kMouseFingerId), nullptr);
    EXPECT_EQ(input.findTouch(Input::kMouseFingerId)->phase, TouchPhase::Cancelled);
    input.beginFrame(0.016f);
    // The left button was never released, yet moving the mouse must not bring the finger back.
    input.mouseMove({0, 0});
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace engine
