// The sky seen along a view ray: in-scattering from the tables (world space) or the sky view
// (camera space), the lit ground, the sun's disc and flare, space behind a thin atmosphere, and
// the artistic tints, all in the sun's irradiance times the sky's intensity.
#pragma keywords PHYSICALLY_BASED_SKY LOCAL_SKY ATMOSPHERIC_SCATTERING_LOW_RES
#include "sky/atmosphere.glsl"
#include "sky/sky_tables.glsl"

uniform float _DisableSunDisk;
uniform float _ColorSaturation;
uniform float _AlphaSaturation;
uniform float _AlphaMultiplier;
uniform vec4 _HorizonTint;
uniform vec4 _ZenithTint;
uniform float _HorizonZenithShiftPower;
uniform float _HorizonZenithShiftScale;
uniform int _HasGroundAlbedoTexture;
uniform samplerCube _GroundAlbedoTexture;
uniform int _HasGroundEmissionTexture;
uniform samplerCube _GroundEmissionTexture;
uniform float _GroundEmissionMultiplier;
uniform int _HasSpaceEmissionTexture;
uniform samplerCube _SpaceEmissionTexture;
uniform float _SpaceEmissionMultiplier;
uniform mat4 _PlanetRotation;
uniform mat4 _SpaceRotation;
uniform vec4 _CelestialBody_SurfaceColor;
uniform float _CelestialBody_AngularRadius;
uniform float _CelestialBody_FlareCosInner;
uniform float _CelestialBody_FlareCosOuter;
uniform vec4 _CelestialBody_FlareColor;
uniform float _CelestialBody_FlareFalloff;
uniform float _CelestialLightCount;

vec3 desaturate(vec3 c, float s) {
    float m = (c.r + c.g + c.b) * 0.33333334;
    return vec3(m) + s * (c - vec3(m));
}

// Horizon-to-zenith tint, exponential in the elevation above the horizon.
vec3 artisticTint(float mu, float cosHor) {
    float horizon = acos(cosHor);
    float t = saturate((acos(clamp(mu, -1.0, 1.0)) - horizon) / (0.0 - horizon));
    float k = _HorizonZenithShiftPower, c = _HorizonZenithShiftScale;
    return mix(_HorizonTint.rgb, _ZenithTint.rgb, exp(t * k) * c - c);
}

vec3 inScattering(vec3 origin, vec3 view, float r, float mu, float muS, float nu) {
#ifdef LOCAL_SKY
    TableSample t = sampleTables(r, mu, muS, nu);
    return t.air * airPhase(nu) + t.aerosol * aerosolPhase(nu) + t.multiple;
#else
    vec3 up = origin / r;
    vec3 sun = sunDirection();
    // Azimuth between the view and the sun about the local zenith.
    vec3 vh = view - up * mu, sh = sun - up * muS;
    float lv = length(vh), ls = length(sh);
    float cosAz = lv > 1e-5 && ls > 1e-5 ? dot(vh, sh) / (lv * ls) : 1.0;
    return texture(_SkyViewLUT, skyViewCoord(r, mu, cosAz)).rgb;
#endif
}

// Irradiance on the ground from the sky alone, per unit sun irradiance.
vec3 skyIrradianceOnGround(float muS, vec3 up) {
#ifdef LOCAL_SKY
    return groundIrradiance(muS);
#else
    // Camera space keeps no ground table: the sky above as a uniform dome.
    return PI * texture(_SkyViewLUT, skyViewCoord(planetRadius() + 1.0, 1.0, 1.0)).rgb;
#endif
}

vec3 skyRadiance(vec3 view, bool drawSun) {
    vec3 sun = sunDirection();
    vec3 origin = _PBRSkyCameraPosPS.xyz;
    float rCamera = length(origin);
    float top = atmosphereRadius();
    vec3 background = vec3(0.0);  // lit by the sun, per unit of its irradiance
    vec3 emitted = vec3(0.0);     // absolute radiance
    vec3 sky = vec3(0.0);
    vec3 transmittance = vec3(1.0);

    // From space, start where the ray enters the atmosphere.
    if (rCamera > top) {
        float muTop = dot(view, origin) / rCamera;
        float tEnter = distanceToSphereNear(rCamera, muTop, top);
        if (tEnter > 0.0) origin += view * tEnter;
    }
    float r = clamp(length(origin), planetRadius() + 1.0, top);
    vec3 up = origin / max(length(origin), 1.0);
    float mu = dot(view, up);
    float muS = dot(sun, up);
    float nu = dot(view, sun);
    bool inAtmosphere = length(origin) <= top + 1.0;
    bool ground = rayHitsGround(r, mu);
    float cosHor = cosineOfHorizon(r);

    if (inAtmosphere) {
        sky = inScattering(origin, view, r, mu, muS, nu);
        float tGround = ground ? max(distanceToSphereNear(r, mu, planetRadius()), 0.0) : 0.0;
        transmittance = ground ? transmittanceOver(r, mu, tGround) : exp(-opticalDepthToSpace(r, mu));
    }
    if (ground) {
        float tGround = max(distanceToSphereNear(r, mu, planetRadius()), 0.0);
        vec3 n = normalize(origin + view * tGround);
        float muG = dot(n, sun);
        vec3 albedo = _GroundAlbedo_PlanetRadius.rgb;
        vec3 dir = (_PlanetRotation * vec4(n, 0.0)).xyz;
        if (_HasGroundAlbedoTexture != 0) albedo *= texture(_GroundAlbedoTexture, dir).rgb;
        vec3 irradiance = sunTransmittance(planetRadius() + 1.0, muG) * saturate(muG) + skyIrradianceOnGround(muG, n);
        background = albedo / PI * irradiance;
        if (_HasGroundEmissionTexture != 0)
            emitted += texture(_GroundEmissionTexture, dir).rgb * _GroundEmissionMultiplier;
    } else {
        if (_HasSpaceEmissionTexture != 0) {
            vec3 dir = (_SpaceRotation * vec4(view, 0.0)).xyz;
            emitted += texture(_SpaceEmissionTexture, dir).rgb * _SpaceEmissionMultiplier;
        }
        if (drawSun && _CelestialLightCount > 0.0) {
            // The disc, darker toward its limb, and a flare that falls off to the outer cosine.
            float cosInner = _CelestialBody_FlareCosInner;
            float radius = max(_CelestialBody_AngularRadius, 1e-4);
            if (nu >= cosInner) {
                float x = saturate(acos(clamp(nu, -1.0, 1.0)) / radius);
                float limb = 1.0 - 0.6 * (1.0 - sqrt(saturate(1.0 - x * x)));
                emitted += _CelestialBody_SurfaceColor.rgb * limb;
            } else if (nu > _CelestialBody_FlareCosOuter) {
                float t = saturate((nu - _CelestialBody_FlareCosOuter) / max(cosInner - _CelestialBody_FlareCosOuter, 1e-7));
                emitted += _CelestialBody_FlareColor.rgb * 0.01 * pow(t, max(_CelestialBody_FlareFalloff, 1.0));
            }
        }
    }

    // Artistic controls: colour saturation, the opacity's saturation and strength, the tints.
    sky = desaturate(sky, _ColorSaturation) * artisticTint(mu, cosHor);
    vec3 opacity = desaturate(1.0 - transmittance, _AlphaSaturation) * _AlphaMultiplier;
    vec3 behind = saturate(1.0 - opacity);
    vec3 radiance = (sky + background * behind) * sunIrradiance() + emitted * behind;
    return clamp(radiance * _IntensityMultiplier, vec3(0.0), vec3(kMaxSkyRadiance));
}

vec3 viewRayFromClip(vec2 uv) {
    vec4 far = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
    vec4 nearP = _InvViewProjectionMatrix * vec4(uv * 2.0 - 1.0, -1.0, 1.0);
    return normalize(far.xyz / far.w - nearP.xyz / nearP.w);
}

// Half a step of 8-bit output in triangular noise, so slow gradients do not band once encoded.
vec3 ditherNoise(vec2 pixel) {
    float a = fract(sin(dot(pixel, vec2(12.9898, 78.233))) * 43758.5453);
    float b = fract(sin(dot(pixel, vec2(39.3468, 11.135))) * 24634.6345);
    return vec3((a + b - 1.0) / 255.0);
}
