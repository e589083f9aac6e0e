#version 300 es
#pragma keywords FOG_LINEAR FOG_EXP FOG_EXP2 _ADDITIVE
#include "common/core.glsl"
#include "common/attributes.glsl"
#include "common/lighting.glsl"
// Billboards built on the processor in world space; colour per vertex, soft dot or texture.
uniform sampler2D _BaseMap;
uniform float _UseTexture;
#ifdef VERTEX
out vec2 uv;
out vec4 colour;
out vec3 positionWS;
void main() {
    positionWS = inPosition;
    uv = inUv;
    colour = inColour;
    gl_Position = _ViewProjectionMatrix * vec4(inPosition, 1.0);
}
#else
in vec2 uv;
in vec4 colour;
in vec3 positionWS;
layout(location = 0) out vec4 outColour;
void main() {
    vec4 t = _UseTexture > 0.5 ? texture(_BaseMap, uv) : vec4(1.0, 1.0, 1.0, saturate(1.0 - length(uv * 2.0 - 1.0)));
    vec4 c = t * colour;
#ifdef _ADDITIVE
    // Premultiplied and faded toward black in fog, so glows do not brighten the fog.
    vec3 fogged = applyFog(c.rgb, positionWS) - applyFog(vec3(0.0), positionWS);
    outColour = vec4(fogged * c.a, 0.0);
#else
    outColour = vec4(applyFog(c.rgb, positionWS), c.a);
#endif
}
#endif
