#version 300 es
#pragma keywords _ENCODE_GAMMA
#include "common/core.glsl"
#include "common/fullscreen.glsl"
uniform sampler2D _BlitTexture;
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    vec4 c = texture(_BlitTexture, uv);
#ifdef _ENCODE_GAMMA
    c.rgb = linearToGamma(clamp(c.rgb, 0.0, 1.0));
#endif
    outColour = c;
}
#endif
