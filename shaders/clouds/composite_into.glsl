#version 300 es
#pragma keywords _LOCAL_VOLUMETRIC_CLOUDS _LOW_RESOLUTION_CLOUDS
// The clouds laid over the camera colour (the source) into another target, as the blend of the
// composite would leave the camera colour: light added, what is behind scaled by the
// transmittance, its alpha kept. The temporal blend reads it from there, one copy fewer.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "clouds/composite_common.glsl"
uniform sampler2D _BlitTexture;
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    vec4 clouds = cloudsAt(uv);
    vec4 behind = texelFetch(_BlitTexture, ivec2(gl_FragCoord.xy), 0);
    outColour = vec4(clouds.rgb + behind.rgb * clouds.a, behind.a);
}
#endif
