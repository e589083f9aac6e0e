#version 310 es
#pragma keywords DOF_BOKEH
#include "post/dof_common.glsl"

#ifdef FRAGMENT
void main() {
    vec3 sharp = texture(_DofSourceTexture, vUv).rgb;
    vec4 blurred = texture(_DofBlurTexture, vUv);
#ifdef DOF_BOKEH
    float t = smoothstep(0.0, 0.25, blurred.a);
#else
    float t = blurred.a;
#endif
    outColour = vec4(mix(sharp, blurred.rgb, t), 1.0);
}
#endif
