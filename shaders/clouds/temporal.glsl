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
uniform float _AccumulationFactor;
#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;

vec3 toYCoCg(vec3 c) {
    return vec3(0.25 * c.r + 0.5 * c.g + 0.25 * c.b, 0.5 * c.r - 0.5 * c.b, -0.25 * c.r + 0.5 * c.g - 0.25 * c.b);
}
vec3 fromYCoCg(vec3 c) {
    return vec3(c.x + c.y - c.z, c.x + c.z, c.x - c.y - c.z);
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
    vec3 history = toYCoCg(texture(_VolumetricCloudsHistoryTexture, previousUv).rgb);
    history = clamp(history, mean - sigma * 1.25, mean + sigma * 1.25);
    outColour = vec4(mix(current.rgb, fromYCoCg(history), _AccumulationFactor), current.a);
}
#endif
