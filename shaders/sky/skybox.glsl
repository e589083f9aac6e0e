#version 300 es
// The camera's sky, behind the opaque scene.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "sky/sky_render.glsl"
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    vec3 c = skyRadiance(viewRayFromClip(uv), _DisableSunDisk < 0.5);
    outColour = vec4(c * (1.0 + ditherNoise(gl_FragCoord.xy)), 1.0);
}
#endif
