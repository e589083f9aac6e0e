#version 300 es
#pragma keywords INSTANCING_ON
#include "common/core.glsl"
#include "common/attributes.glsl"
#ifdef VERTEX
invariant gl_Position;  // the opaques test against this depth for equality
void main() { gl_Position = _ViewProjectionMatrix * (objectToWorld() * vec4(inPosition, 1.0)); }
#else
void main() {}
#endif
