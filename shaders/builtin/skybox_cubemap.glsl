#version 300 es
#include "common/core.glsl"
#include "common/fullscreen.glsl"
// A cube texture drawn behind everything, reconstructing the view ray per pixel.
uniform samplerCube _Tex;
uniform vec4 _Tint;
uniform float _Exposure;
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    vec4 far = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
    vec4 nearP = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - nearP.xyz / nearP.w);
    vec3 tint = _Tint == vec4(0.0) ? vec3(1.0) : _Tint.rgb;
    float exposure = _Exposure == 0.0 ? 1.0 : _Exposure;
    outColour = vec4(texture(_Tex, dir).rgb * tint * exposure, 1.0);
}
#endif
