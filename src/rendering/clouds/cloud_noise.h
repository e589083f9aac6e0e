#pragma once

#include "engine/gpu/texture.h"

#include <vector>

namespace Korvath {

using engine::ivec2;
using engine::mat4;
using engine::vec2;
using engine::vec3;
using engine::vec4;
using glm::ivec3;

/// The tiling 3D noises the cloud shader shapes its clouds with (Schneider 2015, "The Real-time
/// Volumetric Cloudscapes of Horizon Zero Dawn"): every noise wraps at the edges of its tile.
namespace CloudNoise {

/// Edge of the shape noise in texels: R Perlin-Worley, G B A Worley at rising frequencies.
inline constexpr int kShapeSize = 64;
/// Edge of the erosion noise: R G B Worley at rising frequencies, A 1.
inline constexpr int kErosionSize = 32;

/// Worley (cellular) noise in 0..1 at a point of the unit tile with `cells` cells per edge:
/// 1 at a feature point, falling to 0 a cell away. Wraps at the tile's edges.
float worley(const vec3& p, int cells, unsigned seed);
/// Gradient noise in about -1..1 with `period` lattice cells per tile edge. Wraps.
float perlin(const vec3& p, int period, unsigned seed);
/// Three Worley octaves (cells, 2 cells, 4 cells) weighted 0.625, 0.25, 0.125.
float worleyFbm(const vec3& p, int cells, unsigned seed);

/// Texels of the two noises, RGBA bytes, x fastest, then y, then z.
std::vector<std::uint8_t> shapeTexels(int size = kShapeSize);
std::vector<std::uint8_t> erosionTexels(int size = kErosionSize);

/// New textures of the two noises (repeat wrap, trilinear), for one material each. The texels are
/// computed once per process; the textures are not shared, since a texture's pixels go to the
/// device that first draws with it and a later device would find it empty.
engine::TexturePtr shapeTexture();
engine::TexturePtr erosionTexture();

}  // namespace CloudNoise
}  // namespace Korvath
