#version 310 es
#pragma keywords DOF_BOKEH
#include "post/dof_common.glsl"

#ifdef FRAGMENT
void main() {
    // Nine taps two texels apart, each weighted by its own blur so sharp pixels do not bleed into
    // the blurred ones around them.
    const float weights[5] = float[5](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec4 centre = texture(_BlitTexture, vUv);
    vec2 step = _DofDirection.xy * _DofParams2.x * 0.25;
    vec3 sum = centre.rgb * weights[0];
    float total = weights[0];
    for (int i = 1; i < 5; ++i) {
        vec4 a = texture(_BlitTexture, vUv + step * float(i));
        vec4 b = texture(_BlitTexture, vUv - step * float(i));
        float wa = weights[i] * a.a, wb = weights[i] * b.a;
        sum += a.rgb * wa + b.rgb * wb;
        total += wa + wb;
    }
    outColour = vec4(sum / total, centre.a);
}
#endif
