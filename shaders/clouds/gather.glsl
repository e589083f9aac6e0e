#version 300 es
#pragma keywords _OUTPUT_CLOUDS_DEPTH
// Puts the march's pixels back in place from the strip it ran in (BandLayout): the picture's
// pair of rows p is pair p / bands of band p % bands, and the bands lie side by side.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
uniform highp sampler2D _CloudsStrip;
uniform highp sampler2D _CloudsDepthStrip;
uniform vec4 _CloudsBands;  // the bands' stride, the bands
#ifdef FRAGMENT
layout(location = 0) out vec4 outLighting;
#ifdef _OUTPUT_CLOUDS_DEPTH
layout(location = 1) out float outDepth;
#endif
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    int bands = int(_CloudsBands.y);
    int pair = p.y >> 1;
    ivec2 s = ivec2((pair % bands) * int(_CloudsBands.x) + p.x, ((pair / bands) << 1) + (p.y & 1));
    outLighting = texelFetch(_CloudsStrip, s, 0);
#ifdef _OUTPUT_CLOUDS_DEPTH
    outDepth = texelFetch(_CloudsDepthStrip, s, 0).r;
#endif
}
#endif
