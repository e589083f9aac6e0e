#version 300 es
#pragma keywords ATMOSPHERIC_SCATTERING_LOW_RES
// The sky around the camera for a unit sun irradiance, phase functions applied: azimuth from the
// sun across, view zenith up. Drawn every frame in camera space.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "sky/atmosphere.glsl"
#include "sky/sky_tables.glsl"
#include "sky/sky_integrate.glsl"
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    vec3 camera = _PBRSkyCameraPosPS.xyz;
    float r = max(length(camera), planetRadius() + 1.0);
    vec3 up = camera / max(length(camera), 1.0);
    float muS = dot(sunDirection(), up);
    bool ground;
    float u = halfUntexel(gl_FragCoord.y / kSkyViewSize.y, kSkyViewSize.y, ground);
    float mu = halfCoordToViewZenith(r, u, ground);
    float azimuth = PI * fromTexel(gl_FragCoord.x / kSkyViewSize.x, kSkyViewSize.x);
    float sinV = sqrt(saturate(1.0 - mu * mu));
    vec3 view = vec3(sinV * cos(azimuth), mu, sinV * sin(azimuth));
    vec3 sun = vec3(sqrt(saturate(1.0 - muS * muS)), muS, 0.0);
    float nu = dot(view, sun);
    bool hitsGround;
    float tMax = rayLength(r, mu, hitsGround);
    // integrateRay marches in the plane of the view: put the sun in that frame.
    RayScattering s = integrateRay(r, mu, sunInFrame(mu, muS, nu), tMax, 30, !hitsGround, true);
    outColour = vec4(s.air * airPhase(nu) + s.aerosol * aerosolPhase(nu) + s.multiple, 1.0);
}
#endif
