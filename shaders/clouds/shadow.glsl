#version 300 es
#pragma keywords _CLOUDS_MICRO_EROSION
// The clouds' shadow over a square region seen from the sun: for each texel, the transmittance
// of the layer between that ground point and the sun.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "clouds/common.glsl"
uniform float _ShadowCookieResolution;
uniform float _ShadowIntensity;
uniform float _ShadowOpacityFallback;  // kept where the region has no data, 1 - fallback opacity
uniform vec4 _CloudShadowSunOrigin;    // planet space, the region's corner
uniform vec4 _CloudShadowSunRight;     // m, the region's width
uniform vec4 _CloudShadowSunUp;        // m, the region's height
uniform vec4 _CloudShadowSunForward;   // toward the sun
#ifdef FRAGMENT
layout(location = 0) out vec4 outShadow;
void main() {
    vec3 p = _CloudShadowSunOrigin.xyz + _CloudShadowSunRight.xyz * uv.x + _CloudShadowSunUp.xyz * uv.y;
    vec3 l = normalize(_CloudShadowSunForward.xyz);
    // The region's plane may lie below the ground: find the layer both ways along the sun ray.
    vec2 outer = raySphere(p, l, _HighestCloudAltitude);
    float shadow = _ShadowOpacityFallback;
    if (outer.y > 0.0) {
        vec2 inner = raySphere(p, l, _LowestCloudAltitude);
        float start = max(inner.y, 0.0);
        float end = outer.y;
        const int kSteps = 24;
        float stepLength = (end - start) / float(kSteps);
        float depth = 0.0;
        for (int i = 0; i < kSteps; ++i) {
            vec3 q = p + l * (start + (float(i) + 0.5) * stepLength);
            depth += cloudDensity(q, false).density * stepLength;
        }
        float transmittance = exp(-depth * _DensityMultiplier * kExtinction);
        shadow = mix(1.0, transmittance, _ShadowIntensity);
    }
    // Toward the region's edge, blend to the fallback so the cookie's clamp shows no seam.
    vec2 edge = min(uv, 1.0 - uv) * _ShadowCookieResolution;
    float border = saturate(min(edge.x, edge.y) / 4.0);
    shadow = mix(_ShadowOpacityFallback, shadow, border);
    outShadow = vec4(vec3(shadow), 1.0);
}
#endif
