#version 300 es
#pragma keywords INSTANCING_ON
#include "common/core.glsl"
#include "common/attributes.glsl"
// Screen motion in uv units from last frame to this one.
uniform mat4 _PrevObjectToWorld;
uniform mat4 _NonJitteredViewProjectionMatrix;
uniform mat4 _PrevViewProjectionMatrix;
#ifdef VERTEX
out vec4 currentClip;
out vec4 previousClip;
void main() {
    vec4 p = objectToWorld() * vec4(inPosition, 1.0);
#ifdef INSTANCING_ON
    vec4 prev = p;
#else
    vec4 prev = _PrevObjectToWorld * vec4(inPosition, 1.0);
#endif
    currentClip = _NonJitteredViewProjectionMatrix * p;
    previousClip = _PrevViewProjectionMatrix * prev;
    gl_Position = _ViewProjectionMatrix * p;
}
#else
in vec4 currentClip;
in vec4 previousClip;
layout(location = 0) out vec4 outMotion;
void main() {
    vec2 c = currentClip.xy / currentClip.w;
    vec2 p = previousClip.xy / previousClip.w;
    outMotion = vec4((c - p) * 0.5, 0.0, 1.0);
}
#endif
