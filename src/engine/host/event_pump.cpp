/*
 * Turns SDL events into input calls and app callbacks. pump() drains SDL's queue and handle()
 * sorts by type: keys, pointers and the accelerometer go to Input, while pause, quit and resize go
 * to AppEvents. Pointer positions are scaled to drawable pixels on the way, using the window when
 * one is set. The pause state is remembered here, so several SDL events about one change make one
 * callback.
 */
#include "engine/host/event_pump.h"

#include "engine/host/key_map.h"
#include "engine/host/window.h"
#include "engine/input/input.h"

#include <SDL.h>

namespace engine {
namespace {

// Opens the first accelerometer, or gives null when there is none. The pump owns the result and
// closes it in its destructor.
_SDL_Sensor* openAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return SDL_SensorOpen(i);
    }
    return nullptr;
}

std::optional<MouseButton> mouseButtonFromSdl(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

std::optional<TouchPhase> touchPhaseFromSdl(std::uint32_t type) {
    switch (type) {
        case SDL_FINGERDOWN:
            return TouchPhase::Began;
        case SDL_FINGERMOTION:
            return TouchPhase::Moved;
        case SDL_FINGERUP:
            return TouchPhase::Ended;
        default:
            return std::nullopt;
    }
}

}  // namespace

EventPump::EventPump(Input& input, AppEvents& app) : input_(input), app_(app) {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    // Desktops have no sensor subsystem worth failing over; the input then reads level.
    sensorsStarted_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (sensorsStarted_) accelerometer_ = openAccelerometer();
}

// Undoes the constructor in reverse, the sensor before its subsystem. SDL counts starts of a
// subsystem, so the sensor one is quit only if its start succeeded.
EventPump::~EventPump() {
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (sensorsStarted_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void EventPump::pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
}

void EventPump::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            app_.onQuitRequested();
            break;
        // The first of SDL's two background events, sent while the app can still do work such as
        // saving; resuming waits for the last foreground event.
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keyEvent(event);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseEvent(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            fingerEvent(event);
            break;
        case SDL_SENSORUPDATE:
            sensorEvent(event);
            break;
        default:
            break;
    }
}

void EventPump::windowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setPaused(false);
            break;
        // SDL sends this for size changes made by the program as well as by the user. Its own
        // numbers are in window points, so the drawable size is passed instead.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            app_.onResized(drawablePixels());
            break;
        case SDL_WINDOWEVENT_CLOSE:
            app_.onQuitRequested();
            break;
        default:
            break;
    }
}

void EventPump::keyEvent(const SDL_Event& event) {
    if (event.key.repeat) return;  // a held key is one press
    Key key = keyFromSdl(event.key.keysym.sym);
    // Keys without a mapping are dropped here.
    if (key != Key::Unknown) input_.keyEvent(key, event.type == SDL_KEYDOWN);
}

void EventPump::mouseEvent(const SDL_Event& event) {
    // Touches arrive as fingers; the mouse copies SDL makes of them would count twice.
    vec2 scale = pixelsPerPoint();
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        input_.mouseMove(vec2(event.motion.x, event.motion.y) * scale);
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID) return;
    // Moves first, so that the press lands where it happened even if no motion event came before.
    // A button without a mapping still moves the pointer.
    input_.mouseMove(vec2(button.x, button.y) * scale);
    if (auto which = mouseButtonFromSdl(button.button))
        input_.mouseButton(*which, event.type == SDL_MOUSEBUTTONDOWN);
}

void EventPump::fingerEvent(const SDL_Event& event) {
    // Input makes its own finger from the mouse when asked; SDL's copy would double it.
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    auto phase = touchPhaseFromSdl(event.type);
    if (!phase) return;
    // Finger positions come as fractions of the window.
    vec2 position = vec2(event.tfinger.x, event.tfinger.y) * vec2(drawablePixels());
    input_.touchEvent(static_cast<int>(event.tfinger.fingerId), position, *phase);
}

void EventPump::sensorEvent(const SDL_Event& event) {
    // Updates can come from other open sensors too; the instance id picks out ours.
    if (!accelerometer_ || event.sensor.which != SDL_SensorGetInstanceID(accelerometer_)) return;
    // SDL reads the push that holds the device up (face up on a table: +z, out of the screen) in
    // metres per second squared; Input wants the pull of gravity in g.
    const float* data = event.sensor.data;
    // Flat on a table, face up, the sensor reads about (0, 0, 9.81), which becomes (0, 0, -1).
    input_.setAccelerometer(-vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY);
}

void EventPump::setPaused(bool paused) {
    // Losing focus and being minimised can both arrive for one action; the second stops here, so
    // listeners hear each change once.
    if (paused == paused_) return;
    paused_ = paused;
    app_.onApplicationPause(paused);
}

// Mouse events come in window points. A window of 800 x 600 points with 1600 x 1200 pixels gives
// 2, so (100, 50) becomes (200, 100). With no window, or an empty one, the scale is 1, which also
// avoids dividing by zero.
vec2 EventPump::pixelsPerPoint() const {
    if (!window_) return vec2(1.0f);
    ivec2 points = window_->windowSize();
    if (points.x <= 0 || points.y <= 0) return vec2(1.0f);
    return vec2(window_->drawableSize()) / vec2(points);
}

// Without a window the size is 1 x 1, which leaves finger positions as the fractions SDL sent.
ivec2 EventPump::drawablePixels() const {
    return window_ ? window_->drawableSize() : ivec2(1);
}

}  // namespace engine
