#version 310 es
#pragma keywords DOF_BOKEH
#include "post/dof_common.glsl"

#ifdef FRAGMENT
void main() {
    float z = linearEyeDepth(texture(_CameraDepthTexture, vUv).r, _DofParams2.yz);
    outColour = vec4(texture(_BlitTexture, vUv).rgb, circleOfConfusion(z));
}
#endif
