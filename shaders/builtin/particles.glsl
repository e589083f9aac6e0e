#version 300 es
#pragma keywords FOG_LINEAR FOG_EXP FOG_EXP2 _ADDITIVE _SOFT_PARTICLES
#include "common/core.glsl"
#include "common/attributes.glsl"
#include "common/lighting.glsl"
// Billboards built on the processor in world space; colour per vertex, soft dot or texture. Soft
// particles fade out where they near the opaque scene behind them, read from the camera's depth
// texture (without one it reads as the far plane and nothing fades).
uniform sampler2D _BaseMap;
uniform float _UseTexture;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _ZBufferParams;  // near, far metres
uniform vec4 _ScreenSize;     // w, h, 1/w, 1/h
uniform float _SoftDistance;  // metres over which a particle fades into geometry
#ifdef VERTEX
out vec2 uv;
out vec4 colour;
out vec3 positionWS;
out float eyeDepth;
void main() {
    positionWS = inPosition;
    uv = inUv;
    colour = inColour;
    gl_Position = _ViewProjectionMatrix * vec4(inPosition, 1.0);
    eyeDepth = gl_Position.w;
}
#else
in vec2 uv;
in vec4 colour;
in vec3 positionWS;
in float eyeDepth;
layout(location = 0) out vec4 outColour;

// Metres from the camera of the opaque scene under this pixel.
float sceneEyeDepth() {
    float d = texture(_CameraDepthTexture, gl_FragCoord.xy * _ScreenSize.zw).r * 2.0 - 1.0;
    float n = _ZBufferParams.x, f = _ZBufferParams.y;
    return 2.0 * n * f / (f + n - d * (f - n));
}

void main() {
    vec4 t = _UseTexture > 0.5 ? texture(_BaseMap, uv) : vec4(1.0, 1.0, 1.0, saturate(1.0 - length(uv * 2.0 - 1.0)));
    vec4 c = t * colour;
#ifdef _SOFT_PARTICLES
    c.a *= saturate((sceneEyeDepth() - eyeDepth) / max(_SoftDistance, 1e-3));
#endif
#ifdef _ADDITIVE
    // Premultiplied and faded toward black in fog, so glows do not brighten the fog.
    vec3 fogged = applyFog(c.rgb, positionWS) - applyFog(vec3(0.0), positionWS);
    outColour = vec4(fogged * c.a, 0.0);
#else
    outColour = vec4(applyFog(c.rgb, positionWS), c.a);
#endif
}
#endif
