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

// Joint bilateral upsampling (Kopf et al. 2007): the four low-resolution texels around the
// pixel, weighted bilinearly and by how close their scene depth is to the pixel's, so clouds
// do not bleed over the silhouettes of what stands in front.
vec4 bilateral(vec2 uv01) {
    vec2 size = vec2(textureSize(_VolumetricCloudsLightingTexture, 0));
    vec2 p = uv01 * size - 0.5;
    vec2 base = floor(p);
    vec2 f = p - base;
    float centre = linearDepth(texture(_CameraDepthTexture, uv01).r);
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            vec2 texel = base + vec2(i, j);
            vec2 tuv = (clamp(texel, vec2(0.0), size - 1.0) + 0.5) / size;
            float w = (i == 0 ? 1.0 - f.x : f.x) * (j == 0 ? 1.0 - f.y : f.y);
            float d = linearDepth(texture(_CameraDepthTexture, tuv).r);
            w *= 1.0 / (1e-3 + abs(d - centre) / max(centre, 1e-3) * 50.0);
            sum += texture(_VolumetricCloudsLightingTexture, tuv) * w;
            total += w;
        }
    return total > 0.0 ? sum / total : texture(_VolumetricCloudsLightingTexture, uv01);
}

void main() {
#ifdef _LOW_RESOLUTION_CLOUDS
    vec4 clouds = bilateral(uv);
#else
    vec4 clouds = texture(_VolumetricCloudsLightingTexture, uv);
#endif
#ifndef _LOCAL_VOLUMETRIC_CLOUDS
    if (texture(_CameraDepthTexture, uv).r < 1.0) clouds = vec4(0.0, 0.0, 0.0, 1.0);
#endif
    outColour = clouds;
}
#endif
