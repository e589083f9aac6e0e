#version 300 es
#pragma keywords INSTANCING_ON _NORMALMAP _EMISSION
#include "common/core.glsl"
#include "common/attributes.glsl"
#include "common/lighting.glsl"
#include "lit/surface.glsl"
// Surface attributes for screen-space effects:
//   0: albedo rgb, occlusion    1: specular colour rgb, smoothness
//   2: world normal * 0.5 + 0.5, smoothness    3: emission and ambient (linear)
#ifdef VERTEX
void main() { litVertex(); }
#else
layout(location = 0) out vec4 gbuffer0;
layout(location = 1) out vec4 gbuffer1;
layout(location = 2) out vec4 gbuffer2;
layout(location = 3) out vec4 gbuffer3;
void main() {
    vec4 base = albedo();
    vec3 n = surfaceNormal();
    float metallic = saturate(_Metallic);
    // A clear coat mirrors the scene more sharply than the surface beneath it.
    float smoothness = saturate(_Smoothness);
    if (_ClearCoat > 0.0) smoothness = max(smoothness, saturate(_ClearCoatSmoothness));
    vec3 diffuse = base.rgb * (1.0 - metallic);
    gbuffer0 = vec4(diffuse, 1.0);
    gbuffer1 = vec4(mix(vec3(0.04), base.rgb, metallic), smoothness);
    gbuffer2 = vec4(n * 0.5 + 0.5, smoothness);
    vec3 e = ambientSH(n) * diffuse;
#ifdef _EMISSION
    e += _EmissionColor.rgb;
#endif
    gbuffer3 = vec4(e, 1.0);
}
#endif
