#version 310 es
// Temporal anti-aliasing: the jittered current frame blended into a reprojected history, with the
// history clamped to the current neighbourhood so that disocclusions do not ghost. Pixels of a
// moving body (a car) reproject with the body's motion, so a followed car does not smear.
//
// The camera's quality turns on, step by step (each keeps the ones before it):
//   TAA_NEAREST_DEPTH       reproject by the nearest depth of the neighbourhood, not the pixel's own
//   TAA_WIDE_NEIGHBOURHOOD  the 3x3 neighbourhood instead of the pixel and its four edge neighbours
//   TAA_BICUBIC_HISTORY     read the history through a Catmull-Rom filter instead of bilinear
//   TAA_VARIANCE_CLIP       clip the history in YCoCg to the neighbourhood's mean and spread
#pragma keywords TAA_NEAREST_DEPTH TAA_WIDE_NEIGHBOURHOOD TAA_BICUBIC_HISTORY TAA_VARIANCE_CLIP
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

// The space the neighbourhood bounds the history in. Luma and two chroma axes (YCoCg) follow the
// way a picture's colours correlate, so a box there is tighter than one per red, green and blue.
vec3 toClampSpace(vec3 c) {
#ifdef TAA_VARIANCE_CLIP
    return vec3(dot(c, vec3(0.25, 0.5, 0.25)), dot(c, vec3(0.5, 0.0, -0.5)), dot(c, vec3(-0.25, 0.5, -0.25)));
#else
    return c;
#endif
}
vec3 fromClampSpace(vec3 c) {
#ifdef TAA_VARIANCE_CLIP
    float t = c.x - c.z;
    return vec3(t + c.y, c.x + c.z, t - c.y);
#else
    return c;
#endif
}

vec3 historyAt(vec2 uv) {
#ifdef TAA_BICUBIC_HISTORY
    // Catmull-Rom over the 4x4 texels around the point, with the 12 inner weights folded into five
    // bilinear reads (the four corner texels weigh little and are left out, then the weights are
    // renormalised). Unlike a bilinear read it does not low-pass the history each frame.
    vec2 size = vec2(textureSize(_TaaHistoryTexture, 0));
    vec2 p = uv * size;
    vec2 centre1 = floor(p - 0.5) + 0.5;
    vec2 f = p - centre1;
    vec2 w0 = f * (-0.5 + f * (1.0 - 0.5 * f));
    vec2 w1 = 1.0 + f * f * (-2.5 + 1.5 * f);
    vec2 w2 = f * (0.5 + f * (2.0 - 1.5 * f));
    vec2 w3 = f * f * (-0.5 + 0.5 * f);
    vec2 w12 = w1 + w2;
    vec2 at0 = (centre1 - 1.0) / size;
    vec2 at12 = (centre1 + w2 / w12) / size;
    vec2 at3 = (centre1 + 2.0) / size;
    vec3 sum = texture(_TaaHistoryTexture, vec2(at12.x, at0.y)).rgb * (w12.x * w0.y) +
               texture(_TaaHistoryTexture, vec2(at0.x, at12.y)).rgb * (w0.x * w12.y) +
               texture(_TaaHistoryTexture, at12).rgb * (w12.x * w12.y) +
               texture(_TaaHistoryTexture, vec2(at3.x, at12.y)).rgb * (w3.x * w12.y) +
               texture(_TaaHistoryTexture, vec2(at12.x, at3.y)).rgb * (w12.x * w3.y);
    float weight = w12.x * w0.y + w0.x * w12.y + w12.x * w12.y + w3.x * w12.y + w12.x * w3.y;
    // The filter's negative lobes can overshoot below zero next to a bright edge.
    return max(sum / weight, vec3(0.0));
#else
    return texture(_TaaHistoryTexture, uv).rgb;
#endif
}

// Moves the history along the line to the box's centre until it lies inside the box. Unlike a
// per-axis clamp this keeps the history's hue when it is pulled in (Salvi 2016).
vec3 clipToBox(vec3 history, vec3 lo, vec3 hi) {
    vec3 centre = 0.5 * (hi + lo);
    vec3 extent = 0.5 * (hi - lo) + 1e-5;
    vec3 v = history - centre;
    vec3 reach = abs(v / extent);
    float outside = max(reach.x, max(reach.y, reach.z));
    return outside > 1.0 ? centre + v / outside : history;
}

#ifdef TAA_WIDE_NEIGHBOURHOOD
const int kNeighbours = 8;
const ivec2 kOffsets[8] = ivec2[8](ivec2(-1, -1), ivec2(0, -1), ivec2(1, -1), ivec2(-1, 0), ivec2(1, 0),
                                   ivec2(-1, 1), ivec2(0, 1), ivec2(1, 1));
#else
const int kNeighbours = 4;
const ivec2 kOffsets[4] = ivec2[4](ivec2(0, -1), ivec2(-1, 0), ivec2(1, 0), ivec2(0, 1));
#endif

void main() {
    ivec2 size = textureSize(_BlitTexture, 0);
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 current = toClampSpace(compress(texelFetch(_BlitTexture, pixel, 0).rgb));
    vec3 lo = current, hi = current;
    vec3 sum = current, sumSquares = current * current;
    float nearest = texelFetch(_CameraDepthTexture, pixel, 0).r;
    for (int i = 0; i < kNeighbours; ++i) {
        ivec2 q = clamp(pixel + kOffsets[i], ivec2(0), size - 1);
        vec3 c = toClampSpace(compress(texelFetch(_BlitTexture, q, 0).rgb));
        lo = min(lo, c);
        hi = max(hi, c);
        sum += c;
        sumSquares += c * c;
#ifdef TAA_NEAREST_DEPTH
        // Edges reproject with the object in front of them.
        nearest = min(nearest, texelFetch(_CameraDepthTexture, q, 0).r);
#endif
    }
    vec3 world = worldFromDepth(vUv, nearest, _TaaInverseViewProjection);
    vec2 previousUv = screenFromWorld(previousWorld(world), _TaaPreviousViewProjection);
    bool inside = all(greaterThanEqual(previousUv, vec2(0.0))) && all(lessThanEqual(previousUv, vec2(1.0)));
    vec3 history = toClampSpace(compress(max(historyAt(previousUv), vec3(0.0))));
#ifdef TAA_VARIANCE_CLIP
    // The box of the mean plus and minus one standard deviation, inside the min-max box: a colour
    // that only an outlier of the neighbourhood comes near is not taken for this pixel's history.
    const float kSpread = 1.0;
    float n = float(kNeighbours + 1);
    vec3 mean = sum / n;
    vec3 deviation = sqrt(max(sumSquares / n - mean * mean, vec3(0.0)));
    history = clipToBox(history, max(lo, mean - kSpread * deviation), min(hi, mean + kSpread * deviation));
#else
    history = clamp(history, lo, hi);
#endif
    float weight = (inside && _TaaParams.y > 0.5) ? _TaaParams.x : 0.0;
    outColour = vec4(expand(fromClampSpace(mix(current, history, weight))), 1.0);
}
#endif
