#pragma once

#include "engine/ui/ui_box.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// A texture the UI draws with, kept as pixels on the processor side. The renderer uploads it on
/// first use and again whenever `version` changes (a glyph atlas grows while text appears).
struct UiTexture {
    enum class Format : std::uint8_t {
        Alpha8,  ///< one byte a pixel: white with this coverage (glyphs, rounded panels)
        Rgba8,   ///< four bytes a pixel, straight alpha
    };

    int width = 0;
    int height = 0;
    Format format = Format::Rgba8;
    std::vector<std::uint8_t> pixels;  ///< rows bottom to top, so v = 0 is the first row
    std::uint64_t version = 1;

    static std::shared_ptr<UiTexture> make(int w, int h, Format f) {
        auto t = std::make_shared<UiTexture>();
        t->width = w;
        t->height = h;
        t->format = f;
        t->pixels.assign(static_cast<std::size_t>(w * h * (f == Format::Alpha8 ? 1 : 4)), 0);
        return t;
    }
};

/// A region of a texture with a nine-slice border.
struct Sprite {
    std::shared_ptr<UiTexture> texture;
    UiBox uv{{0, 0}, {1, 1}};
    /// Nine-slice border in canvas units: left, bottom, right, top. Zero for no slicing.
    vec4 border{0.0f};
    /// Fraction of the uv region each border covers, in the same order.
    vec4 uvBorder{0.0f};
};

/// The shared white texture with rounded corners that panels slice: a quarter circle fills each
/// corner quadrant, so a border of r draws corners of radius r.
const Sprite& roundedPanelSprite();
/// The same white disc unsliced: gives radial fills (gauges, dials) a round shape.
std::shared_ptr<Sprite> discSprite();

}  // namespace engine
