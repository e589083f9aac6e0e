#version 300 es
// Accumulation, temporal: the shaded colour blended with last frame's, reprojected by the motion
// vectors and clamped to the current 3x3 neighbourhood so that moving reflections do not ghost.
// Only reflecting surfaces accumulate: cars and road markings keep their sharp current image.
#include "common/core.glsl"
#include "post/fullscreen.glsl"
#ifdef FRAGMENT
#include "common/lighting.glsl"
#include "reflections/common.glsl"
uniform sampler2D _ScreenSpaceReflectionHistoryTexture;
uniform sampler2D _MotionVectorTexture;
uniform float _AccumulationFactor;

void main() {
    ivec2 size = textureSize(_BlitTexture, 0);
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 current = texelFetch(_BlitTexture, pixel, 0);
    Surface s = surfaceAt(vUv);
    float reflecting = s.valid ? smoothnessFade(s.smoothness) : 0.0;
    vec2 previousUv = vUv - texelFetch(_MotionVectorTexture, pixel, 0).xy;
    bool inside = all(greaterThanEqual(previousUv, vec2(0.0))) && all(lessThanEqual(previousUv, vec2(1.0)));
    float factor = _AccumulationFactor * reflecting * _SsrFrameParams.y * (inside ? 1.0 : 0.0);
    if (factor <= 0.0) {
        outColour = current;
        return;
    }
    vec3 lo = current.rgb, hi = current.rgb;
    for (int i = 0; i < 9; ++i) {
        ivec2 q = clamp(pixel + ivec2(i % 3 - 1, i / 3 - 1), ivec2(0), size - 1);
        vec3 c = texelFetch(_BlitTexture, q, 0).rgb;
        lo = min(lo, c);
        hi = max(hi, c);
    }
    vec3 history = clamp(textureLod(_ScreenSpaceReflectionHistoryTexture, previousUv, 0.0).rgb, lo, hi);
    outColour = vec4(mix(current.rgb, history, factor), current.a);
}
#endif
