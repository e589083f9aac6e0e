#version 300 es
// A plain copy of the source.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
uniform sampler2D _BlitTexture;
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(_BlitTexture, uv); }
#endif
