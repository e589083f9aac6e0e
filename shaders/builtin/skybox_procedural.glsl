#version 300 es
#include "common/core.glsl"
#include "common/fullscreen.glsl"
// A gradient sky with a sun disc toward the main light: horizon, zenith and ground colours.
uniform vec4 _SkyTint;      // zenith colour, linear
uniform vec4 _GroundColor;  // below the horizon, linear
uniform vec4 _HorizonColor;
uniform float _SunSize;     // angular radius, radians
uniform float _Exposure;
uniform vec4 _MainLightPosition;
uniform vec4 _MainLightColor;
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    vec4 far = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
    vec4 nearP = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - nearP.xyz / nearP.w);
    float h = dir.y;
    vec3 sky = mix(_HorizonColor.rgb, _SkyTint.rgb, pow(saturate(h), 0.5));
    vec3 c = h >= 0.0 ? sky : mix(_HorizonColor.rgb, _GroundColor.rgb, saturate(-h * 4.0));
    vec3 l = normalize(_MainLightPosition.xyz);
    float cosAngle = dot(dir, l);
    float size = _SunSize == 0.0 ? 0.02 : _SunSize;
    float disc = smoothstep(cos(size * 1.2), cos(size), cosAngle);
    float glow = pow(saturate(cosAngle), 64.0) * 0.3;
    c += _MainLightColor.rgb * (disc * 20.0 + glow) * step(0.0, h + 0.02);
    float exposure = _Exposure == 0.0 ? 1.0 : _Exposure;
    outColour = vec4(c * exposure, 1.0);
}
#endif
