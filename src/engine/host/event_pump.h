#pragma once

#include "engine/core/maths.h"

#include <cstdint>

union SDL_Event;
struct _SDL_Sensor;

namespace engine {

class Input;
class Window;

/// What the app hears from the platform beyond input.
class AppEvents {
  public:
    virtual ~AppEvents() = default;
    /// The app went to the background (minimised, lost focus) or came back. Heard once per change.
    virtual void onApplicationPause(bool paused) = 0;
    /// The window was closed or the system asked the app to end.
    virtual void onQuitRequested() = 0;
    /// The window's drawable changed size, in pixels.
    virtual void onResized(ivec2 drawablePixels) = 0;
};

/// Turns the platform's queued events into Input calls and AppEvents notifications. Opens the
/// first accelerometer, when the device has one, for the life of the pump.
class EventPump {
  public:
    EventPump(Input& input, AppEvents& app);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// The window that positions are measured against; without one they pass through unscaled.
    void setWindow(const Window* window) { window_ = window; }

    /// Handles every event queued since the last call.
    void pump();
    void handle(const SDL_Event& event);

    bool paused() const { return paused_; }

  private:
    void windowEvent(const SDL_Event& event);
    void keyEvent(const SDL_Event& event);
    void mouseEvent(const SDL_Event& event);
    void fingerEvent(const SDL_Event& event);
    void sensorEvent(const SDL_Event& event);
    void setPaused(bool paused);
    /// Pixels per window point, per axis (more than 1 on high-density screens).
    vec2 pixelsPerPoint() const;
    ivec2 drawablePixels() const;

    Input& input_;
    AppEvents& app_;
    const Window* window_ = nullptr;
    _SDL_Sensor* accelerometer_ = nullptr;  // owned: closed in ~EventPump
    bool paused_ = false;
    bool sensorsStarted_ = false;
};

}  // namespace engine
