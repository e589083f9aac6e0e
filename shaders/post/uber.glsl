#version 310 es
// Exposure, colour adjustments and tone mapping: HDR linear in, display-ready gamma-encoded out.
#include "post/fullscreen.glsl"

#ifdef FRAGMENT
uniform vec4 _UberParams;    // x exposure multiplier, y contrast factor, z saturation factor, w hue shift (turns)
uniform vec4 _UberFilter;    // rgb colour filter (linear)
uniform vec4 _UberTonemap;   // x mode: 0 none, 1 neutral, 2 filmic (ACES fit)

vec3 hueShift(vec3 c, float turns) {
    // Rotation about the grey axis (Rodrigues), which keeps luminance roughly and grey exactly.
    float a = turns * 6.28318530718;
    vec3 k = vec3(0.57735026919);
    float cosA = cos(a);
    return c * cosA + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - cosA);
}

// Reinhard on luminance with a white point: keeps hues, gentle shoulder.
vec3 tonemapNeutral(vec3 c) {
    const float white = 4.0;
    float l = luminance(c);
    float mapped = l * (1.0 + l / (white * white)) / (1.0 + l);
    return c * (mapped / max(l, 1e-5));
}

// Narkowicz 2015 fit of the ACES reference rendering transform.
vec3 tonemapFilmic(vec3 c) {
    c *= 0.6;
    return clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
}

vec3 linearToGamma(vec3 c) {
    vec3 lo = c * 12.92;
    vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(lo, hi, step(vec3(0.0031308), c));
}

void main() {
    vec3 c = max(texture(_BlitTexture, vUv).rgb, vec3(0.0)) * _UberParams.x;
    c *= _UberFilter.rgb;
    // Contrast pivots on middle grey in log space, as a photographer's curve does.
    c = pow(c / 0.18 + 1e-6, vec3(_UberParams.y)) * 0.18;
    c = hueShift(c, _UberParams.w);
    float l = luminance(c);
    c = max(mix(vec3(l), c, _UberParams.z), vec3(0.0));
    int mode = int(_UberTonemap.x + 0.5);
    if (mode == 1)
        c = tonemapNeutral(c);
    else if (mode == 2)
        c = tonemapFilmic(c);
    outColour = vec4(linearToGamma(clamp(c, 0.0, 1.0)), 1.0);
}
#endif
