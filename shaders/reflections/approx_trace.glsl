#version 300 es
// Approximation, trace: one mirror ray per pixel of the reduced target. Writes the reflected
// colour premultiplied by its confidence, and the confidence in alpha, so that the mip chain
// averages only what was found.
#pragma keywords _BACKFACE_ENABLED
#include "common/core.glsl"
#include "post/fullscreen.glsl"
#ifdef FRAGMENT
#include "common/lighting.glsl"
#include "reflections/common.glsl"

void main() {
    Surface s = surfaceAt(vUv);
    float weight = s.valid ? smoothnessFade(s.smoothness) : 0.0;
    if (weight <= 0.0) {
        outColour = vec4(0.0);
        return;
    }
    vec3 view = normalize(s.positionVS);
    vec3 direction = reflect(view, s.normalVS);
    // Start a little off the surface so the first step does not find the surface itself.
    vec3 origin = s.positionVS + s.normalVS * (0.002 * -s.positionVS.z);
    // The first stride's length varies per pixel, so a thin silhouette that a stride steps over
    // breaks into a fine dither instead of a staircase of stride-wide bands. The pattern is
    // fixed on the screen: nothing averages this pass over frames, so it must not crawl.
    RayHit hit = traceRay(origin, direction, gradientNoise(gl_FragCoord.xy, 0.0));
    if (!hit.found) {
        outColour = vec4(0.0);
        return;
    }
    weight *= hit.fade * edgeFade(hit.uv) * facingFade(direction);
    vec3 colour = textureLod(_BlitTexture, hit.uv, 0.0).rgb;
    outColour = vec4(colour * weight, weight);
}
#endif
