/*
 * Builds repeatable noise from one integer hash, with no stored state. Gradient and cellular noise
 * find the lattice cell around a point and hash its indices wrapped to the period, which is what
 * makes the patterns tile. The octave sum stacks gradient noise and keeps that tiling.
 */
#include "content/look/noise.h"

#include <cmath>

namespace content::noise {

using engine::vec2;

namespace {

// C++'s remainder keeps the sign of i, so -1 with period 4 gives -1 and is lifted to 3. The period
// must be positive.
int wrap(int i, int period) {
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a crease.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float corner(int x, int y, std::uint32_t seed, vec2 offset) {
    const float angle = hash01(x, y, seed) * 6.2831853f;
    return std::cos(angle) * offset.x + std::sin(angle) * offset.y;
}

}  // namespace

std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                      static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float hash01(int x, int y, std::uint32_t seed) {
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float gradient(vec2 p, engine::ivec2 period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
    const vec2 f = p - vec2(x0, y0);
    const int xa = wrap(x0, period.x), ya = wrap(y0, period.y);
    // Wrapped after the step: with period 4, the right corner of cell 3 is corner 0.
    const int xb = wrap(x0 + 1, period.x), yb = wrap(y0 + 1, period.y);
    const float a = corner(xa, ya, seed, f);
    const float b = corner(xb, ya, seed, f - vec2(1, 0));
    const float c = corner(xa, yb, seed, f - vec2(0, 1));
    const float d = corner(xb, yb, seed, f - vec2(1, 1));
    const float u = fade(f.x), v = fade(f.y);
    // Gradient noise of unit gradients peaks near 0.7; scale it to about -1..1.
    return 1.4f * glm::mix(glm::mix(a, b, u), glm::mix(c, d, u), v);
}

float fbm(vec2 p, engine::ivec2 period, int octaves, std::uint32_t seed, float gain) {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * gradient(p, period, seed + static_cast<std::uint32_t>(i) * 1013u);
        norm += amplitude;
        amplitude *= gain;
        p *= 2.0f;
        // Doubled along with p, so each octave still repeats over the same stretch of the caller's
        // coordinates.
        period *= 2;
    }
    return sum / norm;
}

Cell cells(vec2 p, engine::ivec2 period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
    Cell best{1e9f, 0.0f};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = x0 + dx, cy = y0 + dy;
            const int wx = wrap(cx, period.x), wy = wrap(cy, period.y);
            // The jitter comes from the wrapped cell but the position from the unwrapped one, so
            // distances stay right across the seam.
            const vec2 feature(static_cast<float>(cx) + hash01(wx, wy, seed),
                               static_cast<float>(cy) + hash01(wx, wy, seed ^ 0x5bd1e995u));
            const float d = glm::length(feature - p);
            if (d < best.distance) best = {d, hash01(wx, wy, seed ^ 0x27d4eb2fu)};
        }
    return best;
}

}  // namespace content::noise
