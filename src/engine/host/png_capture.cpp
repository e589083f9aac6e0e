/*
 * Writes RGBA pixels to PNG files through stb, and captures the current framebuffer by reading it
 * back and passing it to the same writer. Failures are logged and returned as false.
 */
#include "engine/host/png_capture.h"

#include "engine/core/log.h"
#include "engine/gpu/readback.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <vector>

namespace engine {

bool writePng(const std::filesystem::path& file, ivec2 size, std::span<const std::uint8_t> rgba,
              RowOrder order) {
    // Four bytes per pixel with no row padding: 2x3 needs exactly 24 bytes. Widening before the
    // multiplication keeps the product out of int range limits.
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) {
        logWarning("capture: {}x{} does not match {} bytes of pixels", size.x, size.y, rgba.size());
        return false;
    }
    int stride = size.x * 4;
    const std::uint8_t* firstRow = rgba.data();
    if (order == RowOrder::BottomFirst) {
        // Start at the last row in memory, the top of the image, and step backwards.
        firstRow += static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.y - 1);
        // For a 2x3 image the stride is 8, so writing starts at byte 16 and continues at 8 and 0.
        stride = -stride;
    }
    if (!stbi_write_png(file.c_str(), size.x, size.y, 4, firstRow, stride)) {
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
    return writePng(file, size, pixels, RowOrder::BottomFirst);
}

}  // namespace engine
