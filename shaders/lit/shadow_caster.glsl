#version 300 es
#pragma keywords INSTANCING_ON
#include "common/core.glsl"
#include "common/attributes.glsl"
// Depth from the light, pushed away along the light and the normal to keep surfaces from
// shadowing themselves.
uniform vec4 _ShadowBias;      // metres along the light, metres along the normal
uniform vec4 _LightDirection;  // toward the light

#ifdef VERTEX
void main() {
    vec3 p = (objectToWorld() * vec4(inPosition, 1.0)).xyz;
    vec3 n = normalToWorld(inNormal);
    vec3 l = normalize(_LightDirection.xyz);
    float slope = 1.0 - saturate(dot(n, l));
    p -= l * _ShadowBias.x;
    p -= n * _ShadowBias.y * slope;
    gl_Position = _ViewProjectionMatrix * vec4(p, 1.0);
}
#else
void main() {}
#endif
