#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/command_list.h"
#include "engine/gpu/material.h"
#include "engine/gpu/texture.h"
#include "engine/render/cube_atlas.h"

#include <vector>

namespace engine {

/// View matrix of a cube face, +X -X +Y -Y +Z -Z in the graphics API's order: the face's rotation
/// times a mirror in z, since cube faces are seen from inside.
mat4 cubeFaceView(int face);

/// The GGX importance samples of one roughness, with the view along the normal: each is a half
/// vector around +z (xyz) and the source mip whose texels match the sample's solid angle (w).
/// Samples whose light direction falls below the horizon are left out, so every one counts.
/// `sourceSize` is the source cube's face edge in texels, `sourceMips` its mip count.
std::vector<vec4> ggxFilterSamples(float roughness, float sourceSize, int sourceMips);

/// Pre-filters a captured cube into a reflection cube: mip m of the destination holds the source
/// convolved with the GGX lobe of roughness m / (mips - 1), the mip the lit shaders read for that
/// roughness. The filter reads the source's mips by solid angle: it generates them first unless
/// `sourceHasMips` says the caller has made them.
///
/// The samples depend on the roughness and the source's size alone, so each mip's material holds
/// them from the start and a pixel only rotates them into its own frame: the filter runs every
/// frame the sky is captured, on a phone's fill rate. Mip 0, the mirror, is the source's own; the
/// lower mips of all six faces are drawn side by side into one target (see CubeAtlas).
class ReflectionCubeFilter {
  public:
    void record(CommandList& list, const TexturePtr& source, const TexturePtr& destination,
                bool sourceHasMips = false);

  private:
    void prepare(const Texture& source, int destinationMips);

    CubeAtlas atlas_;
    std::vector<MaterialPtr> mipMaterials_;
    glm::ivec3 preparedFor_{0};  // source size, source mips, destination mips
};

}  // namespace engine
