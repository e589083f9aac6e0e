#version 300 es
// One step of a 3 x 3 tent blur of the cloud shadow.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
uniform sampler2D _BlitTexture;
#ifdef FRAGMENT
layout(location = 0) out vec4 outShadow;
void main() {
    vec2 texel = 1.0 / vec2(textureSize(_BlitTexture, 0));
    vec4 sum = vec4(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(_BlitTexture, uv + vec2(x, y) * texel) * (float(2 - abs(x)) * float(2 - abs(y)));
    outShadow = sum / 16.0;
}
#endif
