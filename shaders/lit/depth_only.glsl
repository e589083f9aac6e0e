#version 300 es
#pragma keywords INSTANCING_ON
#include "common/core.glsl"
#include "common/attributes.glsl"
#ifdef VERTEX
void main() { gl_Position = _ViewProjectionMatrix * (objectToWorld() * vec4(inPosition, 1.0)); }
#else
void main() {}
#endif
