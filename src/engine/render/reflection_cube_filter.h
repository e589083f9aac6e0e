#pragma once

#include "engine/core/maths.h"
#include "engine/gpu/command_list.h"
#include "engine/gpu/material.h"
#include "engine/gpu/texture.h"

namespace engine {

/// View matrix of a cube face, +X -X +Y -Y +Z -Z in the graphics API's order: the face's rotation
/// times a mirror in z, since cube faces are seen from inside.
mat4 cubeFaceView(int face);

/// Pre-filters a captured cube into a reflection cube: mip m of the destination holds the source
/// convolved with the GGX lobe of roughness m / (mips - 1), the mip the lit shaders read for that
/// roughness. The source's mips are generated first: the filter reads them by solid angle.
class ReflectionCubeFilter {
  public:
    void record(CommandList& list, const TexturePtr& source, const TexturePtr& destination);

  private:
    MaterialPtr material_;
};

}  // namespace engine
