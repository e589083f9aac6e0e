#pragma once

#include "app/save_failure_notice.h"
#include "engine/net/http_transport.h"
#include "platform/launch_options.h"

#include <memory>
#include <string>

namespace engine {
class AudioDevice;
class Clock;
class Device;
class Engine;
class FeatureRenderer;
class GraphicsContext;
class HttpClient;
class OffscreenContext;
class PostProcessFeature;
class Preferences;
class Renderer;
struct SystemInfo;
class UiRenderer;
class UiSystem;
class Window;
class World;
}  // namespace engine

namespace app {

/// Everything the game runs on, wired once: the preferences store, HTTP, sound, the window (or an
/// offscreen context for tools), the renderer with its features, the interface and the frame loop.
/// The world reaches each of them as a service. Members are destroyed in the reverse order of
/// their making, so the world's components go while the graphics context is still current.
class GameRuntime {
  public:
    enum class Surface { Window, Offscreen };

    /// Null with `error` set to the one line for the player when the display or the graphics
    /// context cannot be had. HTTP goes through `transport`, or the network when none is given.
    static std::unique_ptr<GameRuntime> open(const platform::LaunchOptions& options, engine::Clock& clock,
                                             Surface surface, std::string& error,
                                             std::unique_ptr<engine::HttpTransport> transport = nullptr);
    /// The command line's runtime in a window, or exits: with the usage, or with one clear line
    /// for a bad option or a missing display.
    static std::unique_ptr<GameRuntime> openWindowOrExit(int argc, char** argv, engine::Clock& clock);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::World& world();
    engine::Renderer& renderer() { return *renderer_; }
    engine::FeatureRenderer& features() { return *features_; }
    engine::UiSystem& ui() { return *ui_; }
    engine::Device& device() { return *device_; }
    engine::HttpClient& http() { return *http_; }
    engine::GraphicsContext& context() { return *context_; }
    const platform::LaunchOptions& options() const { return options_; }

    /// Runs frames until the game quits.
    void run();

  private:
    GameRuntime() = default;
    bool openSurface(Surface surface, std::string& error);
    void wire(engine::Clock& clock);

    platform::LaunchOptions options_;
    std::unique_ptr<engine::Preferences> preferences_;
    std::unique_ptr<engine::HttpClient> http_;
    std::unique_ptr<engine::AudioDevice> audio_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::OffscreenContext> offscreen_;
    engine::GraphicsContext* context_ = nullptr;
    std::unique_ptr<engine::Device> device_;
    std::unique_ptr<engine::SystemInfo> systemInfo_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::FeatureRenderer> features_;
    engine::PostProcessFeature* post_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::UiRenderer> uiRenderer_;
    std::unique_ptr<SaveFailureNotice> saveFailureNotice_;
};

}  // namespace app
