/*
 * Paints two tiling 3D noise volumes on the CPU and wraps them in mipmapped, repeating textures.
 * Integer hashes of wrapped lattice points drive the Worley and Perlin functions, `paintVolume`
 * evaluates a mix of them at each texel in parallel, and the texture functions keep the painted
 * bytes for later calls. The seeds are fixed, so the same size gives the same volume each time.
 */
#include "rendering/clouds/cloud_noise.h"

#include "engine/core/parallel.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Korvath::CloudNoise {

namespace {
unsigned hash(unsigned x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// The nesting makes the order of the axes matter, and unsigned arithmetic makes overflow well
// defined.
unsigned hash3(int x, int y, int z, unsigned seed) {
    return hash(unsigned(x) * 73856093U ^
                hash(unsigned(y) * 19349663U ^ hash(unsigned(z) * 83492791U ^ seed)));
}
// Keeps 24 bits, which a float holds exactly, so the result never rounds up to 1.
float unit(unsigned h) {
    return float(h & 0xFFFFFFU) / float(0x1000000);
}
// C++ remainders keep the sign, so the second step is needed: -1 in 4 gives -1, then 3.
int wrap(int i, int n) {
    return ((i % n) + n) % n;
}
// A curve whose first and second derivatives vanish at 0 and 1, which hides the lattice cell
// borders.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}
float remap(float v, float lo, float hi, float newLo, float newHi) {
    return newLo + (v - lo) / (hi - lo) * (newHi - newLo);
}
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// Returns 1 at a feature point and falls to 0 at one cell's distance or more. That cap is why the
// 27 surrounding cells suffice: a point further out is at least one cell away.
float worley(const vec3& p, int cells, unsigned seed) {
    vec3 q = p * float(cells);
    ivec3 c = ivec3(glm::floor(q));
    float best = 1e9f;
    for (int z = -1; z <= 1; ++z)
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) {
                ivec3 n = c + ivec3(x, y, z);
                unsigned h = hash3(wrap(n.x, cells), wrap(n.y, cells), wrap(n.z, cells), seed);
                // The hash uses wrapped cells but the position does not, so opposite faces match
                // while distances stay correct.
                vec3 feature = vec3(n) + vec3(unit(h), unit(hash(h + 1U)), unit(hash(h + 2U)));
                vec3 d = feature - q;
                best = std::min(best, glm::dot(d, d));
            }
    return 1.0f - std::min(std::sqrt(best), 1.0f);
}

// Signed gradient noise that is zero at the lattice points and repeats after `period` cells.
float perlin(const vec3& p, int period, unsigned seed) {
    vec3 q = p * float(period);
    ivec3 c = ivec3(glm::floor(q));
    vec3 f = q - vec3(c);
    auto grad = [&](int dx, int dy, int dz) {
        unsigned h = hash3(wrap(c.x + dx, period), wrap(c.y + dy, period), wrap(c.z + dz, period), seed);
        // One of the twelve cube-edge directions.
        static const float g[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                                       {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                                       {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
        const float* v = g[h % 12U];
        return v[0] * (f.x - float(dx)) + v[1] * (f.y - float(dy)) + v[2] * (f.z - float(dz));
    };
    float u = fade(f.x), v = fade(f.y), w = fade(f.z);
    float x00 = glm::mix(grad(0, 0, 0), grad(1, 0, 0), u), x10 = glm::mix(grad(0, 1, 0), grad(1, 1, 0), u);
    float x01 = glm::mix(grad(0, 0, 1), grad(1, 0, 1), u), x11 = glm::mix(grad(0, 1, 1), grad(1, 1, 1), u);
    return glm::mix(glm::mix(x00, x10, v), glm::mix(x01, x11, v), w);
}

// The weights add up to 1, so the sum stays within 0 to 1, and doubled cell counts still tile.
float worleyFbm(const vec3& p, int cells, unsigned seed) {
    return worley(p, cells, seed) * 0.625f + worley(p, cells * 2, seed + 1U) * 0.25f +
           worley(p, cells * 4, seed + 2U) * 0.125f;
}

namespace {
/// A size^3 RGBA8 volume whose texel at p (its centre, 0..1 on each axis) is texel(p); its
/// slices are shared out among the cores.
std::vector<std::uint8_t> paintVolume(int size, const std::function<glm::u8vec4(const vec3&)>& texel) {
    std::vector<std::uint8_t> out(std::size_t(size * size * size * 4));
    engine::parallelFor(size, 2, [&](int first, int end) {
        // Each range works out its own first byte, so threads write to separate parts of `out`.
        // `texel` runs on several threads at once and must not change shared state.
        std::size_t i = std::size_t(first) * std::size_t(size * size * 4);
        for (int z = first; z < end; ++z)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const glm::u8vec4 t = texel((vec3(x, y, z) + 0.5f) / float(size));
                    for (int c = 0; c < 4; ++c)
                        out[i++] = t[c];
                }
    });
    return out;
}
}  // namespace

std::vector<std::uint8_t> shapeTexels(int size) {
    return paintVolume(size, [](const vec3& p) {
        // Billowy Perlin-Worley: fbm Perlin dilated by inverted Worley, so blobs have rounded
        // tops and the gaps between them stay connected.
        float fbm = perlin(p, 4, 11U) * 0.5f + perlin(p, 8, 12U) * 0.25f + perlin(p, 16, 13U) * 0.125f;
        // Perlin noise is signed; this centres it on 0.5 before the clamp.
        fbm = std::clamp(fbm * 0.75f + 0.5f, 0.0f, 1.0f);
        float cell = worleyFbm(p, 4, 21U);
        // For an fbm of 0.4, a cell value of 1 leaves 0.4, 0.5 gives 0.6 and 0 gives 0.7. The
        // divisor is 2 - cell, between 1 and 2, so it cannot be zero.
        float perlinWorley = std::clamp(remap(fbm, cell - 1.0f, 1.0f, 0.0f, 1.0f), 0.0f, 1.0f);
        return glm::u8vec4(toByte(perlinWorley), toByte(worleyFbm(p, 4, 31U)), toByte(worleyFbm(p, 8, 41U)),
                           toByte(worleyFbm(p, 16, 51U)));
    });
}

std::vector<std::uint8_t> erosionTexels(int size) {
    return paintVolume(size, [](const vec3& p) {
        return glm::u8vec4(toByte(worleyFbm(p, 2, 61U)), toByte(worleyFbm(p, 4, 71U)),
                           toByte(worleyFbm(p, 8, 81U)), 255);
    });
}

namespace {
engine::TexturePtr makeVolume(const char* name, int size, const std::vector<std::uint8_t>& texels) {
    engine::TextureDesc d;
    d.name = name;
    d.dimension = engine::TextureDimension::Tex3D;
    d.format = engine::TextureFormat::RGBA8;
    d.width = d.height = d.depth = size;
    d.mipmaps = true;
    d.autoGenerateMips = true;
    d.filter = engine::FilterMode::Trilinear;
    d.wrap = engine::WrapMode::Repeat;
    auto t = engine::Texture::create(d);
    t->setPixels(std::span<const std::uint8_t>(texels), 0, -1);
    return t;
}
}  // namespace

engine::TexturePtr shapeTexture() {
    // Painted on the first call and kept, while each call creates a new texture. The default size
    // of `shapeTexels` must equal `kShapeSize`, which sets the texture's dimensions.
    static const std::vector<std::uint8_t> texels = shapeTexels();
    return makeVolume("Cloud Shape Noise", kShapeSize, texels);
}

engine::TexturePtr erosionTexture() {
    static const std::vector<std::uint8_t> texels = erosionTexels();
    return makeVolume("Cloud Erosion Noise", kErosionSize, texels);
}

}  // namespace Korvath::CloudNoise
