#version 310 es
// Camera motion blur: each pixel's screen motion since the last frame comes from its depth and the
// previous view-projection; the colour is averaged along that motion. A pixel inside one of the
// moving bodies' boxes (cars) moved with that body, not with the still world.
#include "post/fullscreen.glsl"

#ifdef FRAGMENT
#define MAX_MOTION_BODIES 8
uniform sampler2D _CameraDepthTexture;
uniform mat4 _MotionInverseViewProjection;
uniform mat4 _MotionPreviousViewProjection;
uniform vec4 _MotionParams;  // x intensity (fraction of the frame's motion), y longest blur in uv, z samples, w bodies
uniform mat4 _MotionBodyToLocal[MAX_MOTION_BODIES];   // world to the body's space now
uniform mat4 _MotionBodyPrevious[MAX_MOTION_BODIES];  // the body's space to the world last frame
uniform vec4 _MotionBodyMin[MAX_MOTION_BODIES];       // the body's box, in its space
uniform vec4 _MotionBodyMax[MAX_MOTION_BODIES];

// Where this world point was last frame.
vec3 previousWorld(vec3 world) {
    int bodies = int(_MotionParams.w);
    for (int i = 0; i < MAX_MOTION_BODIES; ++i) {
        if (i >= bodies) break;
        vec3 local = (_MotionBodyToLocal[i] * vec4(world, 1.0)).xyz;
        if (all(greaterThanEqual(local, _MotionBodyMin[i].xyz)) && all(lessThanEqual(local, _MotionBodyMax[i].xyz)))
            return (_MotionBodyPrevious[i] * vec4(local, 1.0)).xyz;
    }
    return world;
}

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
