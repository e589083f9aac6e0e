#pragma once

#include "engine/core/maths.h"

namespace engine {

/// A GL ES context with a drawable: the game window, or an offscreen surface in tests and tools.
/// The renderer draws into the current context's default framebuffer when it targets the screen.
class GraphicsContext {
  public:
    virtual ~GraphicsContext() = default;
    virtual void makeCurrent() = 0;
    /// Presents the default framebuffer (a no-op offscreen).
    virtual void swap() = 0;
    /// Size of the default framebuffer in pixels.
    virtual ivec2 drawableSize() const = 0;
};

}  // namespace engine
