#version 300 es
// Approximation, composite: adds the traced reflection onto the camera colour in place of the
// environment's share along the same direction, weighted by the surface's specular lobe. With
// mip maps, rougher surfaces read a smaller mip of the reflection, a wider blur of what they see.
#pragma keywords _SSR_APPROX_COLOR_MIPMAPS
#include "common/core.glsl"
#include "post/fullscreen.glsl"
#ifdef FRAGMENT
#include "common/lighting.glsl"
#include "reflections/common.glsl"

void main() {
    Surface s = surfaceAt(vUv);
    if (!s.valid || s.smoothness < _MinSmoothness) {
        outColour = vec4(0.0);
        return;
    }
    float roughness = 1.0 - s.smoothness;
#ifdef _SSR_APPROX_COLOR_MIPMAPS
    ivec2 size = textureSize(_BlitTexture, 0);
    float lastLevel = floor(log2(float(max(size.x, size.y))));
    vec4 traced = textureLod(_BlitTexture, vUv, roughness * min(lastLevel, 6.0));
#else
    vec4 traced = textureLod(_BlitTexture, vUv, 0.0);
#endif
    if (traced.a <= 1e-4) {
        outColour = vec4(0.0);
        return;
    }
    vec3 view = normalize(s.positionVS);
    float nv = saturate(dot(s.normalVS, -view));
    vec3 reflectedWS = mat3(_SsrViewToWorld) * reflect(view, s.normalVS);
    vec3 lobe = specularLobeWeight(s.specular, roughness, nv);
    vec3 found = traced.rgb / traced.a;
    vec3 added = lobe * traced.a * (_Intensity * found - environmentAlong(reflectedWS, roughness));
    outColour = vec4(added, 0.0);
}
#endif
