#pragma once

#include "engine/core/maths.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

/// The order of an image's rows in memory: files store the top row first, GL reads back the bottom
/// row first.
enum class RowOrder { TopFirst, BottomFirst };

/// Writes 8-bit RGBA pixels as a PNG. Returns false, with a logged warning, when the size does not
/// match the pixels or the file cannot be written.
bool writePng(const std::filesystem::path& file, ivec2 size, std::span<const std::uint8_t> rgba,
              RowOrder order = RowOrder::TopFirst);

/// Reads back what the current context's default framebuffer shows, `size` pixels from its
/// bottom-left corner (the window's drawable size), and writes it as a PNG.
bool captureFramebufferPng(const std::filesystem::path& file, ivec2 size);

}  // namespace engine
