#pragma once

#include "engine/gpu/device.h"
#include "engine/host/offscreen_context.h"
#include "support/source_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::test {

/// One offscreen GL ES context and device per test program; tests share it.
struct GlTestContext {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Device> device;

    static GlTestContext& get() {
        static GlTestContext instance = [] {
            GlTestContext c;
            std::string error;
            c.context = OffscreenContext::create({64, 64}, &error);
            if (!c.context) ADD_FAILURE() << "no offscreen GL ES context: " << error;
            if (c.context) {
                ShaderSources sources(support::sourceDir() / "shaders");
                c.device = std::make_unique<Device>(std::move(sources));
                c.device->setScreenSize(c.context->drawableSize());
            }
            return c;
        }();
        return instance;
    }
};

/// Channels 0..255 of one pixel of an RGBA8 readback, bottom row first.
inline glm::ivec4 pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    std::size_t i = static_cast<std::size_t>((y * width + x) * 4);
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

}  // namespace engine::test
