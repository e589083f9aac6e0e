#version 310 es
#pragma keywords DOF_BOKEH
#include "post/dof_common.glsl"

#ifdef FRAGMENT
void main() {
    // A golden-angle spiral of taps over the pixel's disc; a tap counts where its own disc reaches
    // this pixel, which approximates scattering by gathering.
    vec4 centre = texture(_BlitTexture, vUv);
    vec2 texel = 1.0 / vec2(textureSize(_BlitTexture, 0));
    float radius = centre.a * _DofParams2.x;
    vec3 sum = centre.rgb;
    float total = 1.0;
    const int taps = 48;
    for (int i = 1; i < taps; ++i) {
        float r = sqrt(float(i) / float(taps)) * radius;
        float a = float(i) * 2.39996323;
        vec4 s = texture(_BlitTexture, vUv + vec2(cos(a), sin(a)) * r * texel);
        float w = clamp(s.a * _DofParams2.x - r + 1.0, 0.0, 1.0);
        sum += s.rgb * w;
        total += w;
    }
    outColour = vec4(sum / total, centre.a);
}
#endif
