#pragma once

namespace Korvath {

/// Defines the sky's two shaders under their names (idempotent): the skybox, with the camera's
/// sky in pass 0 and a cube face in pass 1, and the precomputation shader with the sky view (0),
/// multi-scattering (1), in-scattering (2) and ground irradiance (3) tables and the scattering
/// and fog composite (4).
void registerSkyShaders();

}  // namespace Korvath
