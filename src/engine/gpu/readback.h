#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Reads the default framebuffer of the current context as 8-bit RGBA, top row first (the order
/// images are stored in), into `rgba`, which is resized to width x height x 4 bytes. Returns false
/// when the driver reports an error.
bool readDefaultFramebuffer(int width, int height, std::vector<std::uint8_t>& rgba);

}  // namespace engine
