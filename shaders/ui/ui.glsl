#version 300 es
// Interface quads in window pixels. Vertex colour and texture are gamma-encoded with straight
// alpha and written as they are: the interface is drawn after tone mapping onto the display image.
#pragma keywords _ALPHA8
#include "common/core.glsl"
#include "common/attributes.glsl"
uniform sampler2D _MainTex;
uniform vec4 _ClipRect;  // x0, y0, x1, y1 in window pixels from the bottom left; x1 < x0: no clip

#ifdef VERTEX
out vec2 uv;
out vec4 colour;
out vec2 pixel;
void main() {
    uv = inUv;
    colour = inColour;
    pixel = inPosition.xy;
    gl_Position = _ObjectToWorld * vec4(inPosition.xy, 0.0, 1.0);
}
#else
in vec2 uv;
in vec4 colour;
in vec2 pixel;
layout(location = 0) out vec4 outColour;
void main() {
    if (_ClipRect.z >= _ClipRect.x &&
        (pixel.x < _ClipRect.x || pixel.y < _ClipRect.y || pixel.x > _ClipRect.z || pixel.y > _ClipRect.w))
        discard;
    vec4 texel = texture(_MainTex, uv);
#ifdef _ALPHA8
    texel = vec4(1.0, 1.0, 1.0, texel.r);
#endif
    outColour = colour * texel;
}
#endif
