#version 300 es
#pragma keywords _LOCAL_VOLUMETRIC_CLOUDS _OUTPUT_CLOUDS_DEPTH
// Steadies the clouds over frames: where the pixel shows sky or cloud, this frame's colour is
// blended with last frame's at the point the cloud was then, clamped to this frame's
// neighbourhood (so nothing that moved away lingers). Pixels of geometry in front of the clouds
// take this frame's colour alone, so moving cars and road never smear.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "clouds/view_ray.glsl"
uniform sampler2D _BlitTexture;  // this frame, composited
uniform sampler2D _VolumetricCloudsHistoryTexture;
uniform sampler2D _VolumetricCloudsDepthTexture;
uniform sampler2D _VolumetricCloudsLightingTexture;
uniform sampler2D _CameraDepthTexture;
uniform mat4 _PrevViewProjectionMatrix;
uniform float _AccumulationFactor;  // history's share after one frame at kReferenceRate
uniform float _CloudsFrameSeconds;  // real time since the previous frame; 0 when there is none
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;

vec3 toYCoCg(vec3 c) {
    return vec3(0.25 * c.r + 0.5 * c.g + 0.25 * c.b, 0.5 * c.r - 0.5 * c.b, -0.25 * c.r + 0.5 * c.g - 0.25 * c.b);
}
vec3 fromYCoCg(vec3 c) {
    return vec3(c.x + c.y - c.z, c.x + c.z, c.x - c.y - c.z);
}

// The accumulation factor is the history's share for a frame at this rate; other frame rates
// take the share that gives the same decay per second, so the clouds settle as fast at 10
// frames a second as at 60, rather than taking six times as long.
const float kReferenceRate = 30.0;

float historyWeight() {
    return pow(_AccumulationFactor, _CloudsFrameSeconds * kReferenceRate);
}

// The history target holds the previous frame's pixels without filtering; the reprojected point
// falls between them. Taking the nearest pixel would move the history by up to half a pixel
// every frame, an error that the blend accumulates into clouds trailing behind a turning camera,
// the more the fewer and longer the frames. Bilinear weights keep it in place.
vec3 historyAt(vec2 uv01) {
    ivec2 size = textureSize(_VolumetricCloudsHistoryTexture, 0);
    vec2 p = uv01 * vec2(size) - 0.5;
    ivec2 i = ivec2(floor(p));
    vec2 f = p - vec2(i);
    ivec2 hi = size - 1;
    vec3 a = texelFetch(_VolumetricCloudsHistoryTexture, clamp(i, ivec2(0), hi), 0).rgb;
    vec3 b = texelFetch(_VolumetricCloudsHistoryTexture, clamp(i + ivec2(1, 0), ivec2(0), hi), 0).rgb;
    vec3 c = texelFetch(_VolumetricCloudsHistoryTexture, clamp(i + ivec2(0, 1), ivec2(0), hi), 0).rgb;
    vec3 d = texelFetch(_VolumetricCloudsHistoryTexture, clamp(i + ivec2(1, 1), ivec2(0), hi), 0).rgb;
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
    vec4 current = texture(_BlitTexture, uv);
    float sceneDepth = texture(_CameraDepthTexture, uv).r;
    vec3 dir = worldRay(uv);
#ifdef _OUTPUT_CLOUDS_DEPTH
    float cloudDistance = min(texture(_VolumetricCloudsDepthTexture, uv).r, 60000.0);
#else
    float cloudDistance = 20000.0;
#endif
    bool geometry = sceneDepth < 1.0;
#ifdef _LOCAL_VOLUMETRIC_CLOUDS
    if (geometry) {
        vec4 p = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, sceneDepth * 2.0 - 1.0, 1.0);
        geometry = dot(p.xyz / p.w - _WorldSpaceCameraPos, dir) < cloudDistance;
    }
#endif
    if (geometry) {
        outColour = current;
        return;
    }
    vec4 previous = _PrevViewProjectionMatrix * vec4(_WorldSpaceCameraPos + dir * cloudDistance, 1.0);
    vec2 previousUv = previous.xy / previous.w * 0.5 + 0.5;
    if (previous.w <= 0.0 || any(lessThan(previousUv, vec2(0.0))) || any(greaterThan(previousUv, vec2(1.0)))) {
        outColour = current;
        return;
    }
    // The clouds' noise lives in the traced texels, which may span several pixels: gather the
    // neighbourhood a traced texel apart, or it sees one texel's value and clamps the history
    // to this frame's noise.
    vec2 texel = max(1.0 / vec2(textureSize(_VolumetricCloudsLightingTexture, 0)),
                     1.0 / vec2(textureSize(_BlitTexture, 0)));
    vec3 mean = vec3(0.0), meanSq = vec3(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            vec3 c = toYCoCg(texture(_BlitTexture, uv + vec2(x, y) * texel).rgb);
            mean += c;
            meanSq += c * c;
        }
    mean /= 9.0;
    vec3 sigma = sqrt(max(meanSq / 9.0 - mean * mean, vec3(0.0)));
    vec3 history = toYCoCg(historyAt(previousUv));
    history = clamp(history, mean - sigma * 1.25, mean + sigma * 1.25);
    outColour = vec4(mix(current.rgb, fromYCoCg(history), historyWeight()), current.a);
}
#endif
