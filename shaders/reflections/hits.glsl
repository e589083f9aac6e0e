#version 300 es
// Accumulation, hits: one ray per pixel of the hit target, its direction drawn from the GGX lobe
// of the surface (Walter et al. 2007, "Microfacet Models for Refraction through Rough
// Surfaces"), with noise that changes every frame so that the history averages the lobe.
// Writes the hit's screen position, its confidence and the depth of the surface it left from.
#pragma keywords _BACKFACE_ENABLED
#include "common/core.glsl"
#include "post/fullscreen.glsl"
#ifdef FRAGMENT
#include "common/lighting.glsl"
#include "reflections/common.glsl"

// A half vector around n for roughness alpha (squared perceptual roughness), from two uniforms.
vec3 sampleGgx(vec2 u, float alpha, vec3 n) {
    float phi = 2.0 * PI * u.x;
    float cosTheta = sqrt((1.0 - u.y) / (1.0 + (alpha * alpha - 1.0) * u.y));
    float sinTheta = sqrt(max(1.0 - cosTheta * cosTheta, 0.0));
    vec3 up = abs(n.z) < 0.999 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
    vec3 t = normalize(cross(up, n));
    vec3 b = cross(n, t);
    return normalize(t * (sinTheta * cos(phi)) + b * (sinTheta * sin(phi)) + n * cosTheta);
}

void main() {
    Surface s = surfaceAt(vUv);
    float weight = s.valid ? smoothnessFade(s.smoothness) : 0.0;
    if (weight <= 0.0) {
        outColour = vec4(0.0);
        return;
    }
    float frame = _SsrFrameParams.x;
    vec2 u = vec2(gradientNoise(gl_FragCoord.xy, frame), gradientNoise(gl_FragCoord.yx + 17.0, frame + 0.5));
    float roughness = 1.0 - s.smoothness;
    vec3 view = normalize(s.positionVS);
    vec3 h = sampleGgx(u, roughness * roughness, s.normalVS);
    vec3 direction = reflect(view, h);
    if (dot(direction, s.normalVS) <= 0.0) direction = reflect(view, s.normalVS);
    vec3 origin = s.positionVS + s.normalVS * (0.002 * -s.positionVS.z);
    RayHit hit = traceRay(origin, direction, gradientNoise(gl_FragCoord.xy + 7.0, frame));
    if (!hit.found) {
        outColour = vec4(0.0, 0.0, 0.0, -s.positionVS.z);
        return;
    }
    weight *= hit.fade * edgeFade(hit.uv) * facingFade(direction);
    outColour = vec4(hit.uv, weight, -s.positionVS.z);
}
#endif
