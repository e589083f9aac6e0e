#include "engine/host/window.h"

#include "engine/core/log.h"
#include "engine/gpu/context_info.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

std::optional<int> parsePositive(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

void requestGlesAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::uint32_t windowFlags(const WindowOptions& options) {
    std::uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return flags;
}

/// The platform library refuses windows wider or taller than this, whatever the device.
constexpr int kLargestWindowSide = 16384;

/// The device's largest picture, read from a small hidden window of its own; 0x0 when even that
/// cannot open. Needs the video subsystem started and the context attributes requested.
ivec2 largestDrawable() {
    ivec2 largest(0);
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return largest;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        const GpuContextInfo info = queryContextInfo();
        largest = {std::min(info.largestWidth, kLargestWindowSide),
                   std::min(info.largestHeight, kLargestWindowSide)};
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return largest;
}

/// Starts the video subsystem. A display server that is there but busy may drop a new
/// connection at once; a few more tries over a fraction of a second get through. With no display
/// named there is nothing to wait for.
bool startVideo() {
    constexpr int kTries = 5;
    for (int attempt = 1;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        const bool named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        if (!named || attempt == kTries) return false;
        SDL_Delay(static_cast<Uint32>(25 * attempt));
    }
}

/// Why a window of `options` could not be made: its size, when it is beyond what the device
/// draws, else no suitable context.
Window::Opened refused(const WindowOptions& options, std::string detail) {
    if (!options.fullscreen) {
        const ivec2 largest = largestDrawable();
        if (largest.x > 0 && (options.width > largest.x || options.height > largest.y))
            return {nullptr, tooLargeMessage(options.width, options.height, largest.x, largest.y),
                    std::move(detail)};
    }
    return {nullptr, std::string(kNoGlesMessage), std::move(detail)};
}

}  // namespace

std::optional<ivec2> parseWindowSize(std::string_view text) {
    auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto width = parsePositive(text.substr(0, x));
    auto height = parsePositive(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return ivec2(*width, *height);
}

Window::Opened Window::open(const WindowOptions& options) {
    // One kind of context for the window and the offscreen path alike.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Without a Wayland session, probing for one only prints the client library's complaint.
    if (!std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    std::unique_ptr<Window> window(new Window());
    if (!startVideo()) {
        return {nullptr, std::string(kNoDisplayMessage), SDL_GetError()};
    }
    window->videoStarted_ = true;
    requestGlesAttributes();
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, windowFlags(options));
    if (!window->window_) return refused(options, SDL_GetError());
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        std::string detail = SDL_GetError();
        SDL_DestroyWindow(std::exchange(window->window_, nullptr));
        return refused(options, std::move(detail));
    }
    window->makeCurrent();
    GpuContextInfo info = queryContextInfo();
    if (!info.atLeast(3, 1) || !info.floatColourBuffers) {
        return {nullptr, std::string(kNoGlesMessage), "the context offers " + info.version};
    }
    // A high-density screen makes more pixels than points; the pixels are what must fit.
    const ivec2 drawable = window->drawableSize();
    if (!info.canDraw(drawable.x, drawable.y))
        return {nullptr, tooLargeMessage(drawable.x, drawable.y, info.largestWidth, info.largestHeight),
                "the drawable is larger than the device's largest target"};
    SDL_GL_SetSwapInterval(0);
    logInfo("window: {}x{} on {} ({})", options.width, options.height, info.renderer, info.version);
    return {std::move(window), {}, {}};
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

ivec2 Window::drawableSize() const {
    ivec2 size(0);
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

ivec2 Window::windowSize() const {
    ivec2 size(0);
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void Window::setSize(ivec2 points) {
    SDL_SetWindowSize(window_, points.x, points.y);
}

float Window::dpi() const {
    float diagonal = 0.0f;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || diagonal <= 0.0f)
        return 96.0f;
    return diagonal;
}

void Window::setFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

}  // namespace engine
