#version 300 es
#pragma keywords INSTANCING_ON FOG_LINEAR FOG_EXP FOG_EXP2
#include "common/core.glsl"
#include "common/attributes.glsl"
#include "common/lighting.glsl"
#include "lit/surface.glsl"
#ifdef VERTEX
void main() { litVertex(); }
#else
layout(location = 0) out vec4 outColour;
void main() {
    vec4 c = albedo();
    outColour = vec4(applyFog(c.rgb, positionWS), c.a);
}
#endif
