// Globals every pass may read; the renderer sets them per camera.
precision highp float;
precision highp int;
precision highp sampler2DShadow;
precision highp samplerCube;
precision highp sampler3D;
precision highp sampler2DArray;

uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToObject;
uniform mat4 _ViewMatrix;
uniform mat4 _ProjectionMatrix;
uniform mat4 _ViewProjectionMatrix;
uniform mat4 _InvViewProjectionMatrix;
uniform vec3 _WorldSpaceCameraPos;
uniform vec4 _ScreenParams;
uniform vec4 _Time;

const float PI = 3.14159265359;

float saturate(float x) { return clamp(x, 0.0, 1.0); }
vec3 saturate(vec3 x) { return clamp(x, 0.0, 1.0); }

// Linear to display (sRGB) encoding, per channel.
vec3 linearToGamma(vec3 c) {
    c = max(c, vec3(0.0));
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
