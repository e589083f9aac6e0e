#pragma once

#include "engine/host/event_pump.h"
#include "engine/host/frame_pacer.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

#include <functional>
#include <vector>

namespace engine {

class Clock;
class GraphicsContext;
class HttpClient;
class Preferences;
class Window;

/// Services the frame loop drives; each may be absent (tests, tools).
struct EngineServices {
    Preferences* preferences = nullptr;  // ticked each frame, flushed on pause and quit
    HttpClient* http = nullptr;          // polled each frame
};

/// The app's frame loop: owns the world and the input, turns platform events into both, runs one
/// world frame per displayed frame on real time from an injected clock, and paces to the world's
/// target frame rate.
class Engine final : private AppEvents {
  public:
    explicit Engine(Clock& clock, EngineServices services = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return world_; }
    Input& input() { return input_; }
    EventPump& events() { return events_; }

    /// The context presented after each frame, whose drawable size the screen follows. Without
    /// one the loop runs headless.
    void attachContext(GraphicsContext& context);
    /// A window is also the context whose events feed the input.
    void attachWindow(Window& window);
    /// Hears true when the app pauses and false when it resumes (the audio device, for one).
    void addPauseListener(std::function<void(bool paused)> listener);

    /// Called each frame after the platform's events are pumped, before the world's frame: tools
    /// feed recorded or scripted platform events through `events()` here.
    void setEventSource(std::function<void()> source) { eventSource_ = std::move(source); }

    /// One displayed frame, waiting afterwards until the next is due.
    void runFrame();
    /// Runs frames until the world is asked to quit, then shuts down.
    void run();
    /// Saves what must survive the process. Safe to call more than once.
    void shutdown();

  private:
    float measureFrame();
    void followWindowSize();
    void tickServices(float realDt);
    void present();
    void savePreferences();

    void onApplicationPause(bool paused) override;
    void onQuitRequested() override;
    void onResized(ivec2 drawablePixels) override;

    Clock& clock_;
    EngineServices services_;
    World world_;
    Input input_;
    EventPump events_;
    FramePacer pacer_;
    std::function<void()> eventSource_;
    GraphicsContext* context_ = nullptr;
    Window* window_ = nullptr;
    std::vector<std::function<void(bool)>> pauseListeners_;
    double lastFrameStart_;  // seconds on clock_
};

}  // namespace engine
