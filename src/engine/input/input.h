#pragma once

#include "engine/core/maths.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

/// Keys by what is printed on them, independent of any window library; the host translates.
// clang-format off
enum class Key : std::uint8_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Space, Escape, Enter, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Backquote,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

/// A finger's phase this frame. Began and Ended are each reported for exactly one frame.
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Cancelled };

/// One finger on the screen. Positions are in pixels, y down from the top edge.
struct Touch {
    int fingerId = 0;
    vec2 position{0.0f};
    vec2 deltaPosition{0.0f};  ///< Movement since the previous frame, pixels.
    TouchPhase phase = TouchPhase::Began;
};

/// The smoothed axes; each also has a raw reading of -1, 0 or 1.
enum class Axis : std::uint8_t { Horizontal, Vertical, Count };

/// The name an axis is looked up by ("Horizontal", "Vertical"), or nothing for an unknown name.
std::optional<Axis> axisFromName(std::string_view name);

/// Per-frame input state, fed by the host and read by the game. It reads no clock and no device:
/// everything arrives through calls, so a recorded stream of calls replays exactly.
///
/// Each frame the host calls beginFrame(dt), then the event calls for what happened since the
/// previous frame, then the game reads. Edges (key down/up, touch Began/Ended) last one frame.
///
/// Coordinates: mouse and touch positions are pixels with y down from the top of the window.
/// The accelerometer is in units of g with +x to the right of the screen, +y up the screen and
/// +z out of it; a device lying face up on a table reads (0, 0, -1), and that is also the value
/// until the host sets one, so a desktop without a sensor reads as level.
class Input {
  public:
    static constexpr int kMaxTouches = 10;
    /// Finger id of the touch made by the left mouse button when the mouse acts as a finger.
    static constexpr int kMouseFingerId = -1;
    /// Axis response, units per second: moving toward a held direction and falling back to 0.
    static constexpr float kAxisSensitivity = 3.0f;
    static constexpr float kAxisGravity = 3.0f;

    /// Starts a frame of dt seconds: clears last frame's edges, retires ended touches and moves
    /// the axes on by dt.
    void beginFrame(float dt);

    void keyEvent(Key key, bool down);
    void mouseMove(vec2 position);
    void mouseButton(MouseButton button, bool down);
    /// Began adds a finger, Moved updates it, Ended/Cancelled lift it. Stationary is derived for
    /// fingers that got no event this frame; passing it is accepted and changes nothing.
    void touchEvent(int fingerId, vec2 position, TouchPhase phase);
    void setAccelerometer(vec3 acceleration);
    /// When on, the left mouse button also makes a touch with kMouseFingerId.
    void setMouseIsFinger(bool on);

    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return pressed_[index(key)]; }
    bool getKeyUp(Key key) const { return released_[index(key)]; }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return pressed_.any(); }

    vec2 mousePosition() const { return mousePosition_; }
    bool getMouseButton(MouseButton button) const { return mouseHeld_[index(button)]; }
    bool getMouseButtonDown(MouseButton button) const { return mousePressed_[index(button)]; }
    bool getMouseButtonUp(MouseButton button) const { return mouseReleased_[index(button)]; }
    bool mouseIsFinger() const { return mouseIsFinger_; }

    int touchCount() const { return touchCount_; }
    const Touch& touch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
    std::span<const Touch> touches() const {
        return {touches_.data(), static_cast<std::size_t>(touchCount_)};
    }
    /// The finger with this id, or null when it is not on the screen this frame.
    const Touch* findTouch(int fingerId) const;

    vec3 acceleration() const { return acceleration_; }

    /// Smoothed value in -1..1, advanced by this frame's dt toward the keys held now.
    float getAxis(Axis axis) const;
    /// -1, 0 or 1 from the keys held now; opposite keys together cancel.
    float getAxisRaw(Axis axis) const;
    /// By name; an unknown name reads 0 and logs one error for this Input.
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;

  private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t index(MouseButton b) { return static_cast<std::size_t>(b); }
    static std::size_t index(Axis a) { return static_cast<std::size_t>(a); }

    Touch* findTouchMutable(int fingerId);
    void beginTouch(int fingerId, vec2 position);
    void endTouch(Touch& touch, vec2 position, TouchPhase phase);
    void retireTouches();
    std::optional<Axis> lookUp(std::string_view name) const;

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(MouseButton::Count);
    static constexpr std::size_t kAxes = static_cast<std::size_t>(Axis::Count);

    std::bitset<kKeys> held_, pressed_, released_;
    std::bitset<kButtons> mouseHeld_, mousePressed_, mouseReleased_;
    vec2 mousePosition_{0.0f};
    bool mouseIsFinger_ = false;

    std::array<Touch, kMaxTouches> touches_{};
    /// Where each touch stood at the start of the frame, for deltaPosition.
    std::array<vec2, kMaxTouches> frameStart_{};
    /// A finger that began and lifted within one frame reports Began now and its end next frame.
    std::array<std::optional<TouchPhase>, kMaxTouches> pendingEnd_{};
    int touchCount_ = 0;

    vec3 acceleration_{0.0f, 0.0f, -1.0f};

    /// Axis values as they stood at the end of the previous frame, and this frame's length.
    std::array<float, kAxes> axisBase_{};
    float frameDt_ = 0.0f;
    mutable bool unknownAxisLogged_ = false;
};

}  // namespace engine
