#version 300 es
// Accumulation, resolve: the full-size camera colour with the reflections of the hit target
// added. Each pixel reuses the rays of the 2x2 hit texels around it that left from a surface at
// about its own depth, which quarters the noise of a single ray.
#include "common/core.glsl"
#include "post/fullscreen.glsl"
#ifdef FRAGMENT
#include "common/lighting.glsl"
#include "reflections/common.glsl"
uniform sampler2D _ScreenSpaceReflectionHitTexture;

void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 base = texelFetch(_BlitTexture, pixel, 0);
    Surface s = surfaceAt(vUv);
    if (!s.valid || s.smoothness < _MinSmoothness) {
        outColour = base;
        return;
    }
    ivec2 hitSize = textureSize(_ScreenSpaceReflectionHitTexture, 0);
    ivec2 corner = ivec2(floor(vUv * vec2(hitSize) - 0.5));
    float depth = -s.positionVS.z;
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    float similarity = 0.0;  // how many of the four rays count as this surface's
    for (int i = 0; i < 4; ++i) {
        ivec2 q = clamp(corner + ivec2(i & 1, i >> 1), ivec2(0), hitSize - 1);
        vec4 h = texelFetch(_ScreenSpaceReflectionHitTexture, q, 0);
        float similar = saturate(1.0 - abs(h.w - depth) / (0.05 * depth + 0.01));
        float w = h.z * similar;
        similarity += similar;
        if (w <= 0.0) continue;
        sum += textureLod(_BlitTexture, h.xy, 0.0).rgb * w;
        weights += w;
    }
    if (weights <= 0.0) {
        outColour = base;
        return;
    }
    float confidence = weights / max(similarity, 1e-4);
    vec3 found = sum / weights;
    float roughness = 1.0 - s.smoothness;
    vec3 view = normalize(s.positionVS);
    float nv = saturate(dot(s.normalVS, -view));
    vec3 reflectedWS = mat3(_SsrViewToWorld) * reflect(view, s.normalVS);
    vec3 lobe = specularLobeWeight(s.specular, roughness, nv);
    vec3 added = lobe * confidence * (_Intensity * found - environmentAlong(reflectedWS, roughness));
    outColour = vec4(max(base.rgb + added, vec3(0.0)), base.a);
}
#endif
