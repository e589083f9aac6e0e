#version 310 es
// Fast approximate anti-aliasing on the display-ready image: find where luma changes sharply,
// walk along the edge both ways to its ends, and resample across the edge by how far this pixel
// lies from the nearer end, plus a sub-pixel blend for single-pixel features.
#include "post/fullscreen.glsl"

#ifdef FRAGMENT
uniform vec4 _FxaaParams;  // x sub-pixel amount 0..1, y edge threshold, z minimum edge threshold

float lumaAt(vec2 uv) {
    return luminance(texture(_BlitTexture, uv).rgb);
}
float lumaOff(ivec2 p, ivec2 o, ivec2 size) {
    return luminance(texelFetch(_BlitTexture, clamp(p + o, ivec2(0), size - 1), 0).rgb);
}

void main() {
    ivec2 size = textureSize(_BlitTexture, 0);
    vec2 texel = 1.0 / vec2(size);
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec2 uv = (vec2(p) + 0.5) * texel;
    vec4 colour = texelFetch(_BlitTexture, p, 0);

    float m = luminance(colour.rgb);
    float n = lumaOff(p, ivec2(0, 1), size), s = lumaOff(p, ivec2(0, -1), size);
    float e = lumaOff(p, ivec2(1, 0), size), w = lumaOff(p, ivec2(-1, 0), size);
    float hi = max(max(max(n, s), max(e, w)), m);
    float lo = min(min(min(n, s), min(e, w)), m);
    float range = hi - lo;
    if (range < max(_FxaaParams.z, hi * _FxaaParams.y)) {
        outColour = colour;
        return;
    }
    float ne = lumaOff(p, ivec2(1, 1), size), nw = lumaOff(p, ivec2(-1, 1), size);
    float se = lumaOff(p, ivec2(1, -1), size), sw = lumaOff(p, ivec2(-1, -1), size);

    // Sub-pixel blend from the contrast of the pixel against its 3x3 low-pass.
    float average = (2.0 * (n + s + e + w) + ne + nw + se + sw) / 12.0;
    float subpixel = clamp(abs(average - m) / range, 0.0, 1.0);
    subpixel = smoothstep(0.0, 1.0, subpixel);
    subpixel = subpixel * subpixel * _FxaaParams.x;

    // A horizontal edge changes along y.
    float horizontal = abs(n + s - 2.0 * m) * 2.0 + abs(ne + se - 2.0 * e) + abs(nw + sw - 2.0 * w);
    float vertical = abs(e + w - 2.0 * m) * 2.0 + abs(ne + nw - 2.0 * n) + abs(se + sw - 2.0 * s);
    bool isHorizontal = horizontal >= vertical;

    float positive = isHorizontal ? n : e;
    float negative = isHorizontal ? s : w;
    float gradientPositive = abs(positive - m), gradientNegative = abs(negative - m);
    float stepLength = isHorizontal ? texel.y : texel.x;
    float opposite;
    float gradient;
    if (gradientPositive >= gradientNegative) {
        opposite = positive;
        gradient = gradientPositive;
    } else {
        opposite = negative;
        gradient = gradientNegative;
        stepLength = -stepLength;
    }

    // Walk along the edge, half a pixel across it, until luma leaves the edge's mean.
    vec2 edgeUv = uv;
    vec2 along = isHorizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    if (isHorizontal)
        edgeUv.y += stepLength * 0.5;
    else
        edgeUv.x += stepLength * 0.5;
    float edgeLuma = (m + opposite) * 0.5;
    float threshold = gradient * 0.25;
    const int steps = 12;
    const float stride[12] = float[12](1.0, 1.0, 1.0, 1.0, 1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 4.0, 8.0);
    vec2 uvP = edgeUv + along * stride[0], uvN = edgeUv - along * stride[0];
    float deltaP = lumaAt(uvP) - edgeLuma, deltaN = lumaAt(uvN) - edgeLuma;
    bool doneP = abs(deltaP) >= threshold, doneN = abs(deltaN) >= threshold;
    for (int i = 1; i < steps && !(doneP && doneN); ++i) {
        if (!doneP) {
            uvP += along * stride[i];
            deltaP = lumaAt(uvP) - edgeLuma;
            doneP = abs(deltaP) >= threshold;
        }
        if (!doneN) {
            uvN -= along * stride[i];
            deltaN = lumaAt(uvN) - edgeLuma;
            doneN = abs(deltaN) >= threshold;
        }
    }
    float distanceP = isHorizontal ? uvP.x - uv.x : uvP.y - uv.y;
    float distanceN = isHorizontal ? uv.x - uvN.x : uv.y - uvN.y;
    bool nearerP = distanceP <= distanceN;
    float nearest = min(distanceP, distanceN);
    // Blend only toward the end whose luma moves away from this pixel's side.
    bool mLess = m - edgeLuma < 0.0;
    bool endRight = ((nearerP ? deltaP : deltaN) < 0.0) != mLess;
    float edgeBlend = endRight ? 0.5 - nearest / (distanceP + distanceN) : 0.0;
    float blend = max(edgeBlend, subpixel);

    vec2 finalUv = uv;
    if (isHorizontal)
        finalUv.y += blend * stepLength;
    else
        finalUv.x += blend * stepLength;
    outColour = vec4(texture(_BlitTexture, finalUv).rgb, colour.a);
}
#endif
