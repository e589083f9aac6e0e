#version 300 es
#include "common/core.glsl"
#include "common/fullscreen.glsl"
// One face of a cube's overlay, drawn at half the face's resolution, laid over the full-size face:
// the pass blends One, SrcAlpha, so the overlay's light (rgb) adds to the face and its
// transmittance (alpha) scales what the face holds. uv spans the face's rectangle in the overlay's
// strip; the bilinear taps are held between the centres of its outermost texels, so that nothing
// beside it there shows at its edges.
uniform sampler2D _BlitTexture;
uniform vec4 _OverlayBounds;  // centres of the face's first (xy) and last (zw) texels, in uv
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    outColour = textureLod(_BlitTexture, clamp(uv, _OverlayBounds.xy, _OverlayBounds.zw), 0.0);
}
#endif
