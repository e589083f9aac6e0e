#version 300 es
#pragma keywords INSTANCING_ON _NORMALMAP
#include "common/core.glsl"
#include "common/attributes.glsl"
#include "lit/surface.glsl"
// World-space normals packed into 0..1, with the smoothness in alpha.
#ifdef VERTEX
void main() { litVertex(); }
#else
layout(location = 0) out vec4 outNormal;
void main() { outNormal = vec4(surfaceNormal() * 0.5 + 0.5, saturate(_Smoothness)); }
#endif
