#version 300 es
#pragma keywords ATMOSPHERIC_SCATTERING_LOW_RES
// One altitude slice of the three in-scattering tables at once: air, aerosol and multiple.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "sky/atmosphere.glsl"
#include "sky/sky_tables.glsl"
#include "sky/sky_integrate.glsl"
uniform int PBSky_TableCoord_Z;
#ifdef FRAGMENT
layout(location = 0) out vec4 outAir;
layout(location = 1) out vec4 outAerosol;
layout(location = 2) out vec4 outMultiple;
void main() {
    float h = coordToAltitude(fromTexel((float(PBSky_TableCoord_Z) + 0.5) / kTableSize.z, kTableSize.z));
    float r = planetRadius() + max(h, 1.0);
    bool ground;
    float u = halfUntexel(gl_FragCoord.x / kTableSize.x, kTableSize.x, ground);
    float mu;
    mu = halfCoordToViewZenith(r, u, ground);
    float blockTexels = kTableSize.y / kSunBlocks;
    float block = floor(gl_FragCoord.y / blockTexels);
    float within = fromTexel((gl_FragCoord.y - block * blockTexels) / blockTexels, blockTexels);
    float muS = coordToSun(block / (kSunBlocks - 1.0));
    float nu = within * 2.0 - 1.0;
    vec3 sun = sunInFrame(mu, muS, nu);
    bool hitsGround;
    float tMax = rayLength(r, mu, hitsGround);
#ifdef ATMOSPHERIC_SCATTERING_LOW_RES
    const int steps = 20;
#else
    const int steps = 28;
#endif
    RayScattering s = integrateRay(r, mu, sun, tMax, steps, !hitsGround, true);
    outAir = vec4(s.air, 1.0);
    outAerosol = vec4(s.aerosol, 1.0);
    outMultiple = vec4(s.multiple, 1.0);
}
#endif
