#include "engine/host/png_capture.h"

#include "engine/core/log.h"
#include "engine/gpu/readback.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <vector>

namespace engine {

bool writePng(const std::filesystem::path& file, ivec2 size, std::span<const std::uint8_t> rgba) {
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) {
        logWarning("capture: {}x{} does not match {} bytes of pixels", size.x, size.y, rgba.size());
        return false;
    }
    if (!stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        logWarning("capture: could not write {}", file.string());
        return false;
    }
    return true;
}

bool captureFramebufferPng(const std::filesystem::path& file, ivec2 size) {
    std::vector<std::uint8_t> pixels;
    if (!readDefaultFramebuffer(size.x, size.y, pixels)) {
        logWarning("capture: the framebuffer could not be read back");
        return false;
    }
    return writePng(file, size, pixels);
}

}  // namespace engine
