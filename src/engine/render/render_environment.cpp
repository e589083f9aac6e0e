/*
 * Builds the starting ambient probe: one dim, slightly blue light from every direction.
 */
#include "engine/render/render_environment.h"

namespace engine {

SphericalHarmonicsL2 RenderEnvironment::defaultAmbient() {
    SphericalHarmonicsL2 sh;
    sh.addAmbientLight(vec3(0.2f, 0.22f, 0.25f));
    return sh;
}

}  // namespace engine
