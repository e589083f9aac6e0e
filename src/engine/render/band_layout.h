#pragma once

#include "engine/core/maths.h"

namespace engine {

/// A small picture drawn as bands of its rows side by side in a wide, short strip, and gathered
/// back into place afterwards.
///
/// A software rasteriser shades each 64-pixel tile of a target on one thread. A picture of fewer
/// tiles than threads (the clouds' march at a quarter of the screen: 224 x 126 is eight tiles)
/// keeps the rest of them idle, and the frame waits for its fullest tile. Laid out as four bands
/// of 32 rows in an 896 x 32 strip, the same pixels span fourteen half-full tiles.
///
/// The bands interleave pairs of rows: band b holds the picture's pairs b, b + bands, b + 2 bands
/// and so on, so that every tile takes its share of the costly rows (the sky's, at the top) and of
/// the cheap ones, while every 2 x 2 block of the strip is a 2 x 2 block of the picture: a shader's
/// derivatives, and the texture detail they choose, are the same in both. The shader that draws
/// into the strip works out its pixel of the picture from gl_FragCoord (`pictureTexel`), and the
/// gather reads each pixel back from `stripTexel`.
struct BandLayout {
    ivec2 size{0};       ///< the picture's, in pixels
    int bandHeight = 0;  ///< rows in a band (even); 0 draws the picture as it is
    int bands = 1;

    /// The layout that shades `size` quickest with `threads` threads of `tile`-pixel tiles: bands
    /// when they take at most three quarters of the time, else none. A tile takes as long as the
    /// pixels it holds, and the threads share the tiles out in rounds.
    static BandLayout choose(ivec2 size, int tile, int threads, int maxWidth = 4096);

    bool active() const { return bandHeight > 0; }
    /// Columns from one band to the next: even, so that no 2 x 2 block straddles two bands.
    int stride() const { return size.x + (size.x & 1); }
    ivec2 stripSize() const { return active() ? ivec2(stride() * bands, bandHeight) : size; }
    /// The strip's texel that holds the picture's pixel `pixel`.
    ivec2 stripTexel(ivec2 pixel) const {
        if (!active()) return pixel;
        const int pair = pixel.y / 2;
        return {(pair % bands) * stride() + pixel.x, (pair / bands) * 2 + (pixel.y & 1)};
    }
    /// The picture's pixel at the strip's texel `texel` (past the picture's edges for the strip's
    /// spare texels).
    ivec2 pictureTexel(ivec2 texel) const {
        if (!active()) return texel;
        const int band = texel.x / stride();
        return {texel.x - band * stride(), ((texel.y / 2) * bands + band) * 2 + (texel.y & 1)};
    }
};

}  // namespace engine
