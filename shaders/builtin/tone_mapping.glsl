#version 300 es
#include "common/core.glsl"
#include "common/fullscreen.glsl"
// HDR to display: exposure, then the ACES filmic curve fitted by Narkowicz (2015, "ACES Filmic
// Tone Mapping Curve"), then the display encoding.
uniform sampler2D _BlitTexture;
uniform float _PostExposure;
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
vec3 aces(vec3 x) {
    return saturate((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14));
}
void main() {
    vec4 c = texture(_BlitTexture, uv);
    outColour = vec4(linearToGamma(aces(c.rgb * _PostExposure)), c.a);
}
#endif
