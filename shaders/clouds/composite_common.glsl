// The clouds' reconstruction from the traced lighting target, shared by the passes that lay them
// over the camera colour.
uniform sampler2D _VolumetricCloudsLightingTexture;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _ZBufferParams;  // near, far
#ifdef FRAGMENT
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

// The clouds at this pixel: light in rgb, the transmittance of what lies behind in alpha.
vec4 cloudsAt(vec2 uv01) {
#ifdef _LOW_RESOLUTION_CLOUDS
    vec4 clouds = bilateral(uv01);
#else
    vec4 clouds = reconstruct(uv01);
#endif
#ifndef _LOCAL_VOLUMETRIC_CLOUDS
    if (texture(_CameraDepthTexture, uv01).r < 1.0) clouds = vec4(0.0, 0.0, 0.0, 1.0);
#endif
    return clouds;
}
#endif
