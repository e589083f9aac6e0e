#include "engine/gpu/readback.h"

#include <GLES3/gl31.h>

#include <algorithm>
#include <cstddef>

namespace engine {

bool readDefaultFramebuffer(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    auto rowBytes = static_cast<std::size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(height));
    // Earlier errors are someone else's; a lost context keeps reporting, so stop after a few.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom to top.
    for (int y = 0; y < height / 2; ++y) {
        auto top = rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y;
        auto bottom = rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (height - 1 - y);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(rowBytes), bottom);
    }
    return true;
}

}  // namespace engine
