#version 300 es
#pragma keywords ATMOSPHERIC_SCATTERING_LOW_RES
// Over the opaque scene: the air between the camera and each surface (in-scattering and
// extinction, marched with the sky's own coefficients), then the height fog, whose density falls
// off exponentially with height and whose colour is a constant or the blurred sky.
#include "common/core.glsl"
#include "common/fullscreen.glsl"
#include "sky/atmosphere.glsl"
#include "sky/sky_tables.glsl"
uniform sampler2D _BlitTexture;
uniform sampler2D _CameraDepthTexture;
uniform samplerCube _SkyTexture;
uniform float _SkyTextureMipCounts;
uniform float _EnableAtmosphericScattering;
uniform int _FogEnabled;
uniform float _MaxFogDistance;
uniform vec4 _FogColor;
uniform float _FogColorMode;
uniform vec4 _MipFogParameters;  // near, far, max mip fraction
uniform vec4 _HeightFogBaseScattering;
uniform float _HeightFogBaseExtinction;
uniform float _HeightFogBaseHeight;  // relative to the camera's altitude
uniform vec4 _HeightFogExponents;    // 1 / H, H
uniform float _UnderWaterEnabled;
uniform float _FogWaterHeight;

// In-scattered light and transmittance over `distance` metres from the camera along `view`.
vec3 aerialPerspective(vec3 view, float distance, out vec3 transmittance) {
    vec3 origin = _PBRSkyCameraPosPS.xyz;
    vec3 sun = sunDirection();
    float nu = dot(view, sun);
    float pr = airPhase(nu), pa = aerosolPhase(nu);
    // The air thins over kilometres (scale heights of about 8 km for air and 1.2 km for aerosols),
    // so over a few hundred metres the light it scatters is as good as even and the midpoint of a
    // segment stands for all of it: near surfaces, most of a race's picture, take one step, and
    // only the farthest scenery the full eight.
    const float kStepLength = 400.0;  // metres
    int steps = int(clamp(ceil(distance / kStepLength), 1.0, 8.0));
    float dt = distance / float(steps);
    vec3 T = vec3(1.0), light = vec3(0.0);
    for (int i = 0; i < steps; ++i) {
        vec3 p = origin + view * ((float(i) + 0.5) * dt);
        float r = length(p);
        float h = r - planetRadius();
        float muS = dot(p, sun) / r;
        vec3 sigmaE = max(extinctionAt(h), vec3(1e-30));
        vec3 segment = exp(-sigmaE * dt);
        vec3 scatter = sunTransmittance(r, muS) * (_AirSeaLevelScattering.rgb * airDensity(h) * pr +
                                                   _AerosolSeaLevelScattering.rgb * aerosolDensity(h) * pa) +
                       scatteringAt(h) * multiScattering(h, muS);
        light += T * scatter * (1.0 - segment) / sigmaE;
        T *= segment;
    }
    transmittance = T;
    return min(light * sunIrradiance() * _IntensityMultiplier, vec3(kMaxSkyRadiance));
}

// Optical depth of the height fog over `distance` along `view`, heights relative to the camera.
// The density along the ray is rho(t) = e^(b - x t / d) with b the log density at the camera
// (at most 0: full density at and below the base) and x = k d / H; its integral is
// d (e^b - e^(b - x)) / x. Both exponents are taken as they stand, so a camera far above the
// base looking down meets e^b = 0 beside a finite e^(b - x), never 0 times infinity.
float fogOpticalDepth(vec3 view, float distance) {
    float k = dot(view, _PlanetUpAltitude.xyz);
    float rcpH = _HeightFogExponents.x;
    float b = min(_HeightFogBaseHeight * rcpH, 0.0);
    float x = k * distance * rcpH;
    const float kMaxExponent = 80.0;  // e^80 is about 5.5e34: room to spare below the float limit
    float atCamera = exp(max(b, -kMaxExponent));
    float atEnd = exp(clamp(b - x, -kMaxExponent, kMaxExponent));
    // Near level rays the difference quotient loses its digits: its series instead.
    float integral = abs(x) < 1e-3 ? atCamera * (1.0 - 0.5 * x) : (atCamera - atEnd) / x;
    return _HeightFogBaseExtinction * min(distance * integral, 1e30);
}

vec3 fogColour(vec3 view, float distance) {
    if (_FogColorMode < 0.5) return _FogColor.rgb;
    if (_SkyTextureMipCounts < 1.0) return _FogColor.rgb;  // no sky cube this frame
    float nearness = 1.0 - saturate((distance - _MipFogParameters.x) / max(_MipFogParameters.y - _MipFogParameters.x, 1e-3));
    float mip = nearness * _MipFogParameters.z * (_SkyTextureMipCounts - 1.0);
    return textureLod(_SkyTexture, view, mip).rgb * _FogColor.rgb;
}

#ifdef FRAGMENT
layout(location = 0) out vec4 outColour;
void main() {
    vec4 scene = texture(_BlitTexture, uv);
    float depth = texture(_CameraDepthTexture, uv).r;
    vec4 far = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
    vec4 nearP = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
    vec3 nearW = nearP.xyz / nearP.w;
    vec3 view = normalize(far.xyz / far.w - nearW);
    bool sky = depth >= 0.999999;
    vec4 world = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    float distance = sky ? 1e30 : length(world.xyz / world.w - _WorldSpaceCameraPos);
    vec3 c = scene.rgb;
    if (_EnableAtmosphericScattering > 0.5 && !sky) {
        vec3 T;
        vec3 light = aerialPerspective(view, distance, T);
        c = c * T + light;
    }
    if (_FogEnabled != 0) {
        float d = min(distance, _MaxFogDistance);
        float od = fogOpticalDepth(view, d);
        if (_UnderWaterEnabled > 0.5 && _WorldSpaceCameraPos.y < _FogWaterHeight)
            od = max(od, d * _HeightFogBaseExtinction * 10.0);
        float T = exp(-od);
        c = c * T + fogColour(view, d) * (1.0 - T);
    }
    outColour = vec4(clamp(c, vec3(0.0), vec3(kMaxSkyRadiance)), scene.a);
}
#endif
