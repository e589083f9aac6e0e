#version 300 es
#pragma keywords _LOCAL_VOLUMETRIC_CLOUDS _CLOUDS_MICRO_EROSION _CLOUDS_AMBIENT_PROBE _OUTPUT_CLOUDS_DEPTH _PHYSICALLY_BASED_SUN _PERCEPTUAL_BLENDING
// Traces the clouds for each pixel of the (reduced) lighting target: rgb in-scattered light,
// a transmittance; the cloud's distance in metres in the second target.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "clouds/common.glsl"
uniform sampler2D _CameraDepthTexture;
uniform samplerCube _SkyTexture;
uniform float _ImprovedTransmittanceBlend;
uniform float _PostExposure;
uniform vec4 _ZBufferParams;  // near, far
uniform vec2 _CloudsTraceSize;  // the lighting target's pixels
uniform vec4 _CloudsBands;      // in bands of a strip (BandLayout): the bands' stride, the bands; else 0
#ifdef FRAGMENT
layout(location = 0) out vec4 outLighting;
#ifdef _OUTPUT_CLOUDS_DEPTH
layout(location = 1) out float outDepth;
#endif

vec3 unproject(vec2 uv01, float depth01) {
    vec4 p = _InvViewProjectionMatrix * vec4(uv01 * 2.0 - 1.0, depth01 * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}

float sceneDistance(vec2 uv01, vec3 origin, vec3 dir) {
    float d = texture(_CameraDepthTexture, uv01).r;
    if (d >= 1.0) return 1e9;
    return dot(unproject(uv01, d) - origin, dir);
}

// Reinhard curve with the camera's exposure: a stand-in for the display's response.
vec3 perceptual(vec3 c) { c *= _PostExposure; return c / (1.0 + c); }
vec3 linearFrom(vec3 c) { c = min(c, vec3(0.999)); return c / (1.0 - c) / _PostExposure; }

// Transmittance that makes the linear blend over the sky behind look like a blend of display
// values, so bright cloud edges over bright sky do not turn grey.
float perceptualTransmittance(vec3 light, float transmittance, vec3 dir) {
    vec3 background = textureLod(_SkyTexture, dir, 0.0).rgb;
    float b = dot(background, vec3(0.2126, 0.7152, 0.0722));
    if (b < 1e-4) return transmittance;
    vec3 target = linearFrom(perceptual(light) + transmittance * perceptual(background));
    float t = (dot(target, vec3(0.2126, 0.7152, 0.0722)) - dot(light, vec3(0.2126, 0.7152, 0.0722))) / b;
    return saturate(t);
}

// The lighting target's pixel this fragment marches: its own, or in bands the one the strip's
// texel holds (pairs of rows interleaved, so that 2 x 2 blocks and their derivatives stay whole).
vec2 tracedPixel() {
    ivec2 t = ivec2(gl_FragCoord.xy);
    if (_CloudsBands.y < 1.0) return vec2(t);
    int stride = int(_CloudsBands.x), bands = int(_CloudsBands.y);
    int band = t.x / stride;
    return vec2(t.x - band * stride, (((t.y >> 1) * bands + band) << 1) + (t.y & 1));
}

void main() {
    vec2 pixel = tracedPixel();
    vec2 at = (pixel + 0.5) / _CloudsTraceSize;
    vec3 dir = worldRay(at);
    // Rays start on the near plane, so orthographic views trace too.
    vec3 start = unproject(at, 0.0);
    float maxDistance = sceneDistance(at, start, dir);
#ifndef _LOCAL_VOLUMETRIC_CLOUDS
    // Distant clouds lie behind everything the camera sees.
    if (maxDistance < 1e8) maxDistance = 0.0;
#endif
    vec3 origin = toPlanet(start);
    float jitter = interleavedGradientNoise(pixel + 0.5, _CloudsFrameIndex);
    CloudResult c = traceClouds(origin, dir, maxDistance, jitter, int(_NumPrimarySteps));
    float transmittance = c.transmittance;
#ifdef _PERCEPTUAL_BLENDING
    transmittance = mix(transmittance, perceptualTransmittance(c.light, transmittance, dir),
                        _ImprovedTransmittanceBlend);
#endif
    outLighting = vec4(c.light, transmittance);
#ifdef _OUTPUT_CLOUDS_DEPTH
    outDepth = c.transmittance < 0.999 ? c.distance : 1e7;
#endif
}
#endif
