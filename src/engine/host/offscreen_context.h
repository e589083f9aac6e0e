#pragma once

#include "engine/gpu/graphics_context.h"

#include <memory>
#include <string>

namespace engine {

/// A GL ES 3.1 context without a window, on EGL: surfaceless where the driver offers it, else a
/// small pbuffer. Works on a software rasteriser with no display, for tests and tools.
/// The default framebuffer is a pbuffer of `size`, or missing when surfaceless (draw into
/// textures then).
class OffscreenContext : public GraphicsContext {
  public:
    /// Null (with the reason in `error`) when no context can be made.
    static std::unique_ptr<OffscreenContext> create(ivec2 size = {64, 64}, std::string* error = nullptr);
    ~OffscreenContext() override;

    void makeCurrent() override;
    void swap() override {}
    ivec2 drawableSize() const override { return size_; }

    struct Egl;

  private:
    OffscreenContext() = default;
    ivec2 size_{0, 0};
    std::unique_ptr<Egl> egl_;
};

}  // namespace engine
