#version 300 es
#pragma keywords _CLOUDS_MICRO_EROSION _CLOUDS_AMBIENT_PROBE _PHYSICALLY_BASED_SUN
// The clouds over one face of the sky's environment cube, from the capture's view: added over
// the sky already in the face (the pass blends One, SrcAlpha), as seen from the ground.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "clouds/common.glsl"
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    vec3 dir = worldRay(uv);
    vec3 origin = vec3(0.0, _EarthRadius + 2.0, 0.0);
    CloudResult c = traceClouds(origin, dir, 1e9, 0.5, 24);
    outColour = vec4(c.light, c.transmittance);
}
#endif
