#version 300 es
#pragma keywords _LOCAL_VOLUMETRIC_CLOUDS _LOW_RESOLUTION_CLOUDS
// Lays the traced clouds over the camera colour: the blend adds their light and scales what is
// behind by their transmittance (the pass blends One, SrcAlpha).
#include "common/core.glsl"
#include "common/fullscreen.glsl"
uniform sampler2D _VolumetricCloudsLightingTexture;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _ZBufferParams;  // near, far
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;

float linearDepth(float d) {
    float n = _ZBufferParams.x, f = _ZBufferParams.y;
    float z = d * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}

// The trace offsets the steps of each of its pixels by a different fraction of a step
// (interleaved gradient noise), so any 3 x 3 block of its texels holds nine placements of the
// march's slices, well spread over the step. The reconstruction takes a small tent over that
// block (a box of one texel convolved with a tent of one), which averages the placements: one
// frame with no history already shows smooth cloud rather than the steps' slices or dither.
float reconstructionWeight(float d) {
    return clamp(1.5 - abs(d), 0.0, 1.0);
}

// The tent as four bilinear taps at the texel corners around the pixel.
vec4 reconstruct(vec2 uv01) {
    vec2 h = 0.5 / vec2(textureSize(_VolumetricCloudsLightingTexture, 0));
    return 0.25 * (texture(_VolumetricCloudsLightingTexture, uv01 + vec2(-h.x, -h.y)) +
                   texture(_VolumetricCloudsLightingTexture, uv01 + vec2(h.x, -h.y)) +
                   texture(_VolumetricCloudsLightingTexture, uv01 + vec2(-h.x, h.y)) +
                   texture(_VolumetricCloudsLightingTexture, uv01 + vec2(h.x, h.y)));
}

// The same tent over the 4 x 4 low-resolution texels around the pixel, each also weighted by
// how close its scene depth is to the pixel's (joint bilateral upsampling, Kopf et al. 2007), so
// clouds do not bleed over the silhouettes of what stands in front.
vec4 bilateral(vec2 uv01) {
    vec2 size = vec2(textureSize(_VolumetricCloudsLightingTexture, 0));
    vec2 p = uv01 * size - 0.5;
    vec2 base = floor(p) - 1.0;
    float centre = linearDepth(texture(_CameraDepthTexture, uv01).r);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            vec2 texel = base + vec2(i, j);
            vec2 tuv = (clamp(texel, vec2(0.0), size - 1.0) + 0.5) / size;
            float w = reconstructionWeight(texel.x - p.x) * reconstructionWeight(texel.y - p.y);
            if (w <= 0.0) continue;
            float d = linearDepth(texture(_CameraDepthTexture, tuv).r);
            w *= 1.0 / (1e-3 + abs(d - centre) / max(centre, 1e-3) * 50.0);
            sum += texture(_VolumetricCloudsLightingTexture, tuv) * w;
            total += w;
        }
    return total > 0.0 ? sum / total : reconstruct(uv01);
}

void main() {
#ifdef _LOW_RESOLUTION_CLOUDS
    vec4 clouds = bilateral(uv);
#else
    vec4 clouds = reconstruct(uv);
#endif
#ifndef _LOCAL_VOLUMETRIC_CLOUDS
    if (texture(_CameraDepthTexture, uv).r < 1.0) clouds = vec4(0.0, 0.0, 0.0, 1.0);
#endif
    outColour = clouds;
}
#endif
