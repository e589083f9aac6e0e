#version 300 es
#include "common/core.glsl"
#include "common/fullscreen.glsl"
// One face of one mip of a pre-filtered reflection cube: the source cube convolved with the GGX
// lobe of the mip's roughness, taking the view along the normal (Karis 2013, "Real Shading in
// Unreal Engine 4"). Each sample reads the source mip whose texels match the sample's solid angle,
// so few samples give a smooth result (Krivanek and Colbert 2008, "Real-time Shading with
// Filtered Importance Sampling").
uniform samplerCube _SourceCube;
uniform mat4 _FaceInvViewProjection;  // clip space of the face to world directions
uniform float _Roughness;             // perceptual, 0..1
uniform vec4 _SourceParams;           // face size in texels, mip count

#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;

const int kSamples = 48;

float radicalInverse(uint bits) {
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return float(bits) * 2.3283064365386963e-10;
}

// A half vector around +z distributed as the GGX lobe of width a (roughness squared).
vec3 sampleGgx(vec2 xi, float a) {
    float phi = 2.0 * PI * xi.x;
    float cosTheta = sqrt((1.0 - xi.y) / (1.0 + (a * a - 1.0) * xi.y));
    float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
    return vec3(sinTheta * cos(phi), sinTheta * sin(phi), cosTheta);
}

void main() {
    vec4 far = _FaceInvViewProjection * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
    vec4 nearP = _FaceInvViewProjection * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
    vec3 n = normalize(far.xyz / far.w - nearP.xyz / nearP.w);
    if (_Roughness <= 0.0) {
        outColour = vec4(textureLod(_SourceCube, n, 0.0).rgb, 1.0);
        return;
    }
    vec3 up = abs(n.y) < 0.999 ? vec3(0, 1, 0) : vec3(1, 0, 0);
    vec3 tx = normalize(cross(up, n));
    vec3 ty = cross(n, tx);
    float a = max(_Roughness * _Roughness, 1e-3);
    float a2 = a * a;
    float texelSolidAngle = 4.0 * PI / (6.0 * _SourceParams.x * _SourceParams.x);
    float maxLod = _SourceParams.y - 1.0;
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        vec2 xi = vec2(float(i) / float(kSamples), radicalInverse(uint(i)));
        vec3 hl = sampleGgx(xi, a);
        vec3 h = tx * hl.x + ty * hl.y + n * hl.z;
        vec3 l = 2.0 * dot(n, h) * h - n;
        float nl = dot(n, l);
        if (nl <= 0.0) continue;
        // With the view along the normal the sample's density is D / 4.
        float nh = hl.z;
        float d = a2 / (PI * pow(nh * nh * (a2 - 1.0) + 1.0, 2.0));
        float sampleSolidAngle = 4.0 / (float(kSamples) * d + 1e-4);
        float lod = clamp(0.5 * log2(sampleSolidAngle / texelSolidAngle) + 1.0, 0.0, maxLod);
        sum += textureLod(_SourceCube, l, lod).rgb * nl;
        weight += nl;
    }
    outColour = vec4(sum / max(weight, 1e-4), 1.0);
}
#endif
