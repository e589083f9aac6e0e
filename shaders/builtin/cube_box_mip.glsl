#version 300 es
#include "common/core.glsl"
#include "common/fullscreen.glsl"
// One lower mip of one cube face: each texel the mean of the block of mip-0 texels it covers (the
// box filter of a usual mip chain), read from a strip of the faces' mip 0 with bilinear taps
// placed between four texels, so that each tap is the mean of a 2 x 2 block.
uniform sampler2D _BoxSource;
uniform vec4 _BoxRects;  // first texel of the face in the source (xy), of the mip in the target (zw)
uniform int _BoxTaps;    // taps along each axis of a block: half the block's edge in texels

#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;

void main() {
    vec2 texel = 1.0 / vec2(textureSize(_BoxSource, 0));
    vec2 pixel = floor(gl_FragCoord.xy - _BoxRects.zw);
    // Texel edges at whole numbers: the first tap sits one texel in from the block's corner.
    vec2 first = _BoxRects.xy + pixel * float(2 * _BoxTaps) + 1.0;
    vec3 sum = vec3(0.0);
    for (int j = 0; j < _BoxTaps; ++j)
        for (int i = 0; i < _BoxTaps; ++i)
            sum += textureLod(_BoxSource, (first + 2.0 * vec2(i, j)) * texel, 0.0).rgb;
    outColour = vec4(sum / float(_BoxTaps * _BoxTaps), 1.0);
}
#endif
