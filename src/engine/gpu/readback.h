#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Reads the default framebuffer of the current context as 8-bit RGBA, bottom row first as GL
/// numbers them, into `rgba`, which is resized to width x height x 4 bytes. Returns false when the
/// driver reports an error. For callers without a Device (start-up, tools).
bool readDefaultFramebuffer(int width, int height, std::vector<std::uint8_t>& rgba);

}  // namespace engine
