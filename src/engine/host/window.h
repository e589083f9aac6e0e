#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/graphics_context.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace engine {

/// How the game's window opens (from --size WxH and --fullscreen).
struct WindowOptions {
    std::string title = "Korvath Racing";
    int width = 1280;  // window size in screen points
    int height = 720;
    bool fullscreen = false;  // fills the desktop at its own resolution
    bool hidden = false;      // tests open windows nobody needs to see
};

/// "WxH" with both at least 1, e.g. "1280x720"; nothing for anything else.
std::optional<ivec2> parseWindowSize(std::string_view text);

/// The game's window with its OpenGL ES 3.1 context, current on the main thread. Resizable; swap
/// interval 0 (no vsync) so the frame pacer alone sets the rate.
class Window final : public GraphicsContext {
  public:
    struct Opened;

    /// Opens the window and its context. On failure the window is null and `error` is the one line
    /// the player is shown: no display, or no OpenGL ES 3.1 with float colour buffers.
    static Opened open(const WindowOptions& options);

    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void makeCurrent() override;
    void swap() override;
    /// Pixels the renderer draws into; differs from windowSize() on high-density screens. Read
    /// from the platform each call, so it is right straight after a resize.
    ivec2 drawableSize() const override;
    /// Screen points, the unit of mouse positions.
    ivec2 windowSize() const;
    void setSize(ivec2 points);
    /// Dots per inch of the display the window is on; 96 when the display does not say.
    float dpi() const;
    void setFullscreen(bool fullscreen);
    bool fullscreen() const;

    std::uint32_t id() const;

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;  // owned: destroyed with the context in ~Window
    void* context_ = nullptr;       // SDL_GLContext
    bool videoStarted_ = false;
};

struct Window::Opened {
    std::unique_ptr<Window> window;
    std::string error;   // the one line for the player; empty on success
    std::string detail;  // what the platform said, for a verbose log
};

/// The messages a failed start shows, without the program's name.
inline constexpr std::string_view kNoDisplayMessage = "no display available (is DISPLAY set?)";
inline constexpr std::string_view kNoGlesMessage = "OpenGL ES 3.1 with float colour buffers is not available";

}  // namespace engine
