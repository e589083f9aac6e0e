#version 310 es
// Camera motion blur: each pixel's screen motion since the last frame comes from its depth and the
// previous view-projection; the colour is averaged along that motion. A pixel inside one of the
// moving bodies' boxes (cars) moved with that body, not with the still world.
#include "post/fullscreen.glsl"

#ifdef FRAGMENT
#include "post/moving_bodies.glsl"
uniform sampler2D _CameraDepthTexture;
uniform mat4 _MotionInverseViewProjection;
uniform mat4 _MotionPreviousViewProjection;
uniform vec4 _MotionParams;  // x intensity (fraction of the frame's motion), y longest blur in uv, z samples

void main() {
    float d = texture(_CameraDepthTexture, vUv).r;
    vec3 world = worldFromDepth(vUv, d, _MotionInverseViewProjection);
    vec2 velocity = (vUv - screenFromWorld(previousWorld(world), _MotionPreviousViewProjection)) * _MotionParams.x;
    float len = length(velocity);
    if (len > _MotionParams.y) velocity *= _MotionParams.y / len;
    int samples = int(_MotionParams.z);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < samples; ++i) {
        float t = (float(i) + 0.5) / float(samples) - 0.5;
        sum += texture(_BlitTexture, vUv + velocity * t).rgb;
    }
    outColour = vec4(sum / float(samples), 1.0);
}
#endif
