#include "engine/render/band_layout.h"

#include <algorithm>

namespace engine {

namespace {

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

/// The time `threads` threads take to shade a `width` x `height` target of `tile`-pixel tiles,
/// in pixels of the fullest round: each round every thread takes one tile.
long shadingTime(int width, int height, int tile, int threads) {
    const int tiles = ceilDiv(width, tile) * ceilDiv(height, tile);
    return long(ceilDiv(tiles, threads)) * std::min(width, tile) * std::min(height, tile);
}

}  // namespace

BandLayout BandLayout::choose(ivec2 size, int tile, int threads, int maxWidth) {
    BandLayout plain;
    plain.size = size;
    if (tile <= 0 || threads <= 1 || size.x <= 0 || size.y <= 2) return plain;
    const long asItIs = shadingTime(size.x, size.y, tile, threads);
    BandLayout best = plain;
    long bestTime = asItIs;
    const int pairs = ceilDiv(size.y, 2);
    // Taller bands first: of two as quick, the one with fewer bands gathers from fewer places.
    for (int height = std::min(tile, size.y - 1) & ~1; height >= 2; height -= 2) {
        BandLayout l = plain;
        l.bands = ceilDiv(pairs, height / 2);
        l.bandHeight = 2 * ceilDiv(pairs, l.bands);
        const ivec2 strip = l.stripSize();
        if (strip.x > maxWidth) break;
        const long time = shadingTime(strip.x, strip.y, tile, threads);
        if (time < bestTime) {
            bestTime = time;
            best = l;
        }
    }
    return 4 * bestTime <= 3 * asItIs ? best : plain;
}

}  // namespace engine
