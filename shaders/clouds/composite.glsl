#version 300 es
#pragma keywords _LOCAL_VOLUMETRIC_CLOUDS _LOW_RESOLUTION_CLOUDS
// Lays the traced clouds over the camera colour: the blend adds their light and scales what is
// behind by their transmittance (the pass blends One, SrcAlpha).
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "clouds/composite_common.glsl"
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() { outColour = cloudsAt(uv); }
#endif
