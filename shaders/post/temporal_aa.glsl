#version 310 es
// Temporal anti-aliasing: the jittered current frame blended into a reprojected history, with the
// history clamped to the current neighbourhood so that disocclusions do not ghost. Pixels of a
// moving body (a car) reproject with the body's motion, so a followed car does not smear.
#include "post/fullscreen.glsl"

#ifdef FRAGMENT
#include "post/moving_bodies.glsl"
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _TaaHistoryTexture;
uniform mat4 _TaaInverseViewProjection;  // current, without jitter
uniform mat4 _TaaPreviousViewProjection;
uniform vec4 _TaaParams;  // x history weight, y 1 when the history is usable

// Blending in a compressed range keeps single bright samples from dominating (Karis 2014).
vec3 compress(vec3 c) {
    return c / (1.0 + luminance(c));
}
vec3 expand(vec3 c) {
    return c / max(1.0 - luminance(c), 1e-4);
}

void main() {
    ivec2 size = textureSize(_BlitTexture, 0);
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 current = compress(texelFetch(_BlitTexture, pixel, 0).rgb);
    vec3 lo = current, hi = current;
    // The nearest depth of the neighbourhood reprojects edges with the object in front of them.
    float nearest = texelFetch(_CameraDepthTexture, pixel, 0).r;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            ivec2 q = clamp(pixel + ivec2(x, y), ivec2(0), size - 1);
            vec3 c = compress(texelFetch(_BlitTexture, q, 0).rgb);
            lo = min(lo, c);
            hi = max(hi, c);
            nearest = min(nearest, texelFetch(_CameraDepthTexture, q, 0).r);
        }
    }
    vec3 world = worldFromDepth(vUv, nearest, _TaaInverseViewProjection);
    vec2 previousUv = screenFromWorld(previousWorld(world), _TaaPreviousViewProjection);
    bool inside = all(greaterThanEqual(previousUv, vec2(0.0))) && all(lessThanEqual(previousUv, vec2(1.0)));
    vec3 history = clamp(compress(texture(_TaaHistoryTexture, previousUv).rgb), lo, hi);
    float weight = (inside && _TaaParams.y > 0.5) ? _TaaParams.x : 0.0;
    outColour = vec4(expand(mix(current, history, weight)), 1.0);
}
#endif
