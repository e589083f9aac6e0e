#version 300 es
// One face of the environment cube: the sky along each texel's direction, sun disc as asked.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "sky/sky_render.glsl"
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    outColour = vec4(skyRadiance(viewRayFromClip(uv), _DisableSunDisk < 0.5), 1.0);
}
#endif
