/*
 * Paints pictures of asphalt, grass, dirt, water and other surfaces from layered noise and wraps
 * them as GPU textures. surfaceTexture() asks surfaceImage(), which on the first use of a kind
 * runs build(); that passes a colour function to paint(), or fills the normal map directly, with
 * the rows shared out over the cores. The pictures stay in static storage for later calls, while
 * the texture is created anew on each call. The colour functions depend on nothing but their uv,
 * which lets them run in parallel.
 */
#include "content/look/surface_textures.h"

#include "content/look/noise.h"
#include "engine/core/parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <mutex>

namespace content {

using engine::vec2;
using engine::vec3;

namespace {

constexpr int kSize = 256;
constexpr int kRoadSize = 512;
constexpr int kRowsATask = 16;  // texel rows a core paints at the least

float saturate(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Negative input falls into the straight part of the curve, so pow() gets no negative base, and
// the clamp turns anything outside 0..1 into 0 or 255. Linear 0.5 encodes to about 0.735 and is
// stored as 188.
std::uint8_t toByte(float linear) {
    // Albedo is painted in linear light and stored gamma-encoded, as sRGB textures expect.
    const float g = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(saturate(g) * 255.0f));
}

/// Paints every texel from a function of the texel's position in 0..1.
SurfaceImage paint(const std::function<vec3(vec2)>& albedo, int size = kSize) {
    SurfaceImage image;
    image.size = size;
    image.rgba.resize(static_cast<std::size_t>(size * size * 4));
    // The buffer has its full size before the tasks start and each task writes just its own rows,
    // so no lock is needed. The albedo function is called from several threads at once and must
    // not keep state.
    engine::parallelFor(size, kRowsATask, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < size; ++x) {
                const vec2 uv((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                              (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
                const vec3 c = albedo(uv);
                std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * size + x) * 4)];
                p[0] = toByte(c.r);
                p[1] = toByte(c.g);
                p[2] = toByte(c.b);
                p[3] = 255;
            }
    });
    return image;
}

// The road's picture spans its width across (u) and a quarter of the width along (v), so a texel
// is about 2.3 cm by 0.6 cm: world-round features use four times the frequency across.
constexpr int kRoadAspect = 4;

// The period from roadPeriod() equals the number of noise cells spanned over uv 0..1, which makes
// the noise wrap at the tile's edge, so both must get the same frequency. 60 gives 240 cells
// across and 60 along.
vec2 roadPoint(vec2 uv, int frequency) {
    return vec2(uv.x * static_cast<float>(frequency * kRoadAspect), uv.y * static_cast<float>(frequency));
}
engine::ivec2 roadPeriod(int frequency) {
    return {frequency * kRoadAspect, frequency};
}

// Shared by asphaltHeight() and asphalt(), so that the bumps of the normal map sit under the light
// stones of the colour picture.
noise::Cell roadStone(vec2 uv) {
    return noise::cells(roadPoint(uv, 60), roadPeriod(60), 502u);
}

float asphaltHeight(vec2 uv) {
    const float grain = noise::fbm(roadPoint(uv, 90), roadPeriod(90), 2, 501u);
    const noise::Cell stone = roadStone(uv);
    // Stones with an id of 0.6 or less stay flat. The others are cones that reach zero at distance
    // 0.4; at 0.1 the height is 0.75.
    const float aggregate = stone.id > 0.6f ? saturate(1.0f - stone.distance * 2.5f) : 0.0f;
    return grain * 0.4f + aggregate;
}

vec3 asphalt(vec2 uv) {
    const float broad = noise::fbm(roadPoint(uv, 2), roadPeriod(2), 4, 503u);
    const float grain = noise::fbm(roadPoint(uv, 120), roadPeriod(120), 2, 504u);
    const noise::Cell stone = roadStone(uv);
    const float aggregate = stone.id > 0.6f ? saturate(1.0f - stone.distance * 2.5f) : 0.0f;
    float v = 0.84f + broad * 0.07f + grain * 0.08f + aggregate * 0.2f * (0.4f + stone.id);
    // Rubbered lines where the tyres run: two soft darker bands either side of the middle, broken
    // along their length.
    const float streak =
        0.6f + 0.4f * noise::fbm(vec2(uv.x * 24.0f, uv.y * 2.0f), engine::ivec2(24, 2), 3, 505u);
    for (float lane : {0.3f, 0.7f}) {
        // A bell curve around each lane: the full 0.18 times streak comes off at the centre, and
        // about 37% of that at 0.08 of the width to either side.
        const float d = (uv.x - lane) / 0.08f;
        v -= 0.18f * std::exp(-d * d) * streak;
    }
    // Lighter, dusty edges where nothing drives.
    const float edge = std::min(uv.x, 1.0f - uv.x);
    v += 0.08f * std::exp(-edge / 0.04f);
    return vec3(v * 0.98f, v, v * 1.02f);
}

SurfaceImage asphaltNormal() {
    SurfaceImage image;
    image.size = kRoadSize;
    image.rgba.resize(static_cast<std::size_t>(kRoadSize * kRoadSize * 4));
    const float texel = 1.0f / kRoadSize;
    engine::parallelFor(kRoadSize, kRowsATask, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < kRoadSize; ++x) {
                const vec2 uv((static_cast<float>(x) + 0.5f) * texel, (static_cast<float>(y) + 0.5f) * texel);
                // At the picture's border these samples lie half a texel outside 0..1, so the
                // normals match across the seam only because the height's noise wraps there.
                const float dx = asphaltHeight(uv + vec2(texel, 0)) - asphaltHeight(uv - vec2(texel, 0));
                const float dy = asphaltHeight(uv + vec2(0, texel)) - asphaltHeight(uv - vec2(0, texel));
                // A texel is a quarter as long along the road as it is wide, so the same height
                // difference is a slope four times as steep; kRoadAspect brings that into y.
                const vec3 n = glm::normalize(vec3(-dx * 0.15f, -dy * 0.15f * kRoadAspect, 1.0f));
                std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * kRoadSize + x) * 4)];
                // The components of a unit vector lie in -1..1, so this mapping needs no clamp. It
                // stays linear, without toByte(); a flat spot becomes (128, 128, 255).
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>(std::lround((n[c] * 0.5f + 0.5f) * 255.0f));
                p[3] = 255;
            }
    });
    return image;
}

vec3 grass(vec2 uv) {
    const float patches = noise::fbm(uv * 4.0f, engine::ivec2(4), 4, 601u);
    const float blades = noise::fbm(vec2(uv.x * 96.0f, uv.y * 48.0f), engine::ivec2(96), 2, 602u);
    const float v = 0.82f + patches * 0.18f + blades * 0.12f;
    // Drier patches lean yellow, lush ones blue-green.
    return vec3(v * (1.0f + patches * 0.08f), v, v * (1.0f - patches * 0.1f));
}

vec3 dirt(vec2 uv) {
    const float broad = noise::fbm(uv * 3.0f, engine::ivec2(3), 4, 701u);
    const noise::Cell clod = noise::cells(uv * 18.0f, engine::ivec2(18), 702u);
    const noise::Cell pebble = noise::cells(uv * 56.0f, engine::ivec2(56), 703u);
    // Two full sine periods fit the tile, so u = 0 and u = 1 meet. The fourth power below counts
    // crests and troughs alike, which gives four narrow dark ruts, bent sideways by the broad
    // noise.
    const float ruts = std::sin((uv.x + broad * 0.05f) * 6.2831853f * 2.0f);
    float v = 0.82f + broad * 0.12f + (clod.id - 0.5f) * 0.12f - clod.distance * 0.08f;
    if (pebble.id > 0.8f) v += saturate(1.0f - pebble.distance * 3.0f) * 0.22f;
    v -= 0.06f * ruts * ruts * ruts * ruts;
    return vec3(v * 1.03f, v, v * 0.95f);
}

vec3 concrete(vec2 uv) {
    const float stains = noise::fbm(uv * 3.0f, engine::ivec2(3), 5, 801u);
    const float streaks = noise::fbm(vec2(uv.x * 24.0f, uv.y * 2.0f), engine::ivec2(24), 3, 802u);
    const float speckle = noise::fbm(uv * 80.0f, engine::ivec2(80), 1, 803u);
    const float v = 0.84f + stains * 0.12f + streaks * 0.06f + speckle * 0.04f;
    return vec3(v);
}

vec3 paintwork(vec2 uv) {
    const float wear = noise::fbm(uv * 8.0f, engine::ivec2(8), 4, 901u);
    const float grit = noise::fbm(uv * 64.0f, engine::ivec2(64), 2, 902u);
    const float v = 0.9f + wear * 0.06f + grit * 0.07f - saturate(wear - 0.3f) * 0.3f;
    return vec3(v);
}

vec3 terrain(vec2 uv) {
    const float broad = noise::fbm(uv * 2.0f, engine::ivec2(2), 5, 1001u);
    const float fine = noise::fbm(uv * 32.0f, engine::ivec2(32), 3, 1002u);
    const float v = 0.84f + broad * 0.16f + fine * 0.08f;
    return vec3(v * (1.0f + broad * 0.05f), v, v * (1.0f - broad * 0.06f));
}

vec3 water(vec2 uv) {
    // Swells run across u, so a scroll mostly along v reads as waves rolling in.
    const float swell = noise::fbm(vec2(uv.x * 3.0f, uv.y * 9.0f), engine::ivec2(3, 9), 4, 1101u);
    const float chop = noise::fbm(uv * 28.0f, engine::ivec2(28), 3, 1102u);
    // Cells are half as long in v as in u, so the crests stretch across u as the swells do.
    const noise::Cell crest = noise::cells(vec2(uv.x * 14.0f, uv.y * 28.0f), engine::ivec2(14, 28), 1103u);
    float v = 0.8f + swell * 0.14f + chop * 0.08f;
    if (crest.id > 0.55f) v += saturate(1.0f - crest.distance * 3.0f) * 0.25f;
    return vec3(v * 0.96f, v, v * 1.02f);
}

SurfaceImage build(SurfaceKind kind) {
    switch (kind) {
        case SurfaceKind::Asphalt:
            return paint(asphalt, kRoadSize);
        case SurfaceKind::AsphaltNormal:
            return asphaltNormal();
        case SurfaceKind::Grass:
            return paint(grass);
        case SurfaceKind::Dirt:
            return paint(dirt);
        case SurfaceKind::Concrete:
            return paint(concrete);
        case SurfaceKind::Paintwork:
            return paint(paintwork);
        case SurfaceKind::Water:
            return paint(water);
        default:
            return paint(terrain);
    }
}

}  // namespace

const SurfaceImage& surfaceImage(SurfaceKind kind) {
    static std::array<SurfaceImage, static_cast<std::size_t>(SurfaceKind::Count)> images;
    static std::array<std::once_flag, static_cast<std::size_t>(SurfaceKind::Count)> once;
    const auto i = static_cast<std::size_t>(kind);
    // The first caller for a kind paints it while others asking for that kind wait. If build()
    // throws, the flag stays open and the next call tries again. Once painted, a picture is not
    // written again, so the returned reference stays good for reading from other threads.
    std::call_once(once[i], [&] { images[i] = build(kind); });
    return images[i];
}

engine::TexturePtr surfaceTexture(SurfaceKind kind) {
    const SurfaceImage& image = surfaceImage(kind);
    engine::TextureDesc d;
    d.name = "Surface " + std::to_string(static_cast<int>(kind));
    // Normals are vectors, not colours: an sRGB format would run the gamma decode over them and
    // tilt them.
    d.format =
        kind == SurfaceKind::AsphaltNormal ? engine::TextureFormat::RGBA8 : engine::TextureFormat::SRGB8_A8;
    d.width = d.height = image.size;
    d.mipmaps = true;
    d.autoGenerateMips = true;
    d.filter = engine::FilterMode::Trilinear;
    d.wrap = engine::WrapMode::Repeat;
    auto texture = engine::Texture::create(d);
    texture->setPixels(std::span<const std::uint8_t>(image.rgba));
    return texture;
}

}  // namespace content
