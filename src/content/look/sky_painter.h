#pragma once

#include "content/look/sky_preset.h"
#include "engine/gpu/texture.h"
#include "engine/render/spherical_harmonics.h"

#include <array>
#include <vector>

namespace content {

/// A painted sky as plain data: six square faces of linear radiance in the cube order +X -X +Y
/// -Y +Z -Z, rows from t = 0 as cube textures take them. Built on any thread.
struct SkyImage {
    int faceSize = 0;
    std::array<std::vector<engine::vec3>, 6> faces;
};

/// The world direction of a point on a cube face; a and b run -1..1 along the face's s and t.
engine::vec3 cubeDirection(int face, float a, float b);

/// The painted sky's radiance in a unit direction: a deep gradient with a hazy horizon band, the
/// sun's disc and glow, and soft layered clouds lit from the sun's side.
engine::vec3 skyRadiance(const SkyPreset& sky, const engine::vec3& direction);

/// Paints every texel of a cube of `faceSize` texels a side.
SkyImage paintSky(const SkyPreset& sky, int faceSize);

/// The sky's light as radiance harmonics, for the scene's ambient probe: every texel weighted by
/// its solid angle.
engine::SphericalHarmonicsL2 ambientFromSky(const SkyImage& image);

/// An HDR cube texture of the image, mipmapped, for the "Skybox/Cubemap" shader.
engine::TexturePtr skyCubeTexture(const SkyImage& image, const std::string& name);

}  // namespace content
