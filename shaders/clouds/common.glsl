// The cloud layer: a spherical shell around the planet centre, filled with density carved from
// tiling noise and lit by the sun and the sky. The density model follows Schneider 2015 ("The
// Real-time Volumetric Cloudscapes of Horizon Zero Dawn"), the integration and the multiple
// scattering approximation Hillaire 2016 ("Physically Based Sky, Atmosphere and Cloud Rendering
// in Frostbite"). Units: metres; positions are relative to the planet centre ("planet space").

uniform sampler3D _CloudShapeNoise;    // r Perlin-Worley, gba Worley octaves
uniform sampler3D _CloudErosionNoise;  // rgb Worley octaves
uniform sampler2D _CloudCurveTexture;  // 1 x 64 over the layer's height: r density, g erosion, b 1 - occlusion
uniform samplerCube _VolumetricCloudsAmbientProbe;

uniform float _NumPrimarySteps;
uniform float _NumLightSteps;
uniform float _MaxStepSize;  // m
uniform vec4 _PlanetCenterRadius;
uniform float _HighestCloudAltitude;  // radius of the layer's top, m
uniform float _LowestCloudAltitude;   // radius of the layer's base, m
uniform vec4 _ShapeNoiseOffset;       // m, xz in xy
uniform float _VerticalShapeNoiseOffset;
uniform vec4 _WindDirection;  // xz in xy, the way the clouds drift
uniform vec4 _WindVector;     // m of drift so far (against the wind)
uniform float _MediumWindSpeed;
uniform float _SmallWindSpeed;
uniform float _AltitudeDistortion;
uniform float _VerticalShapeWindDisplacement;
uniform float _VerticalErosionWindDisplacement;
uniform float _DensityMultiplier;
uniform float _PowderEffectIntensity;
uniform float _ShapeScale;
uniform float _ShapeFactor;
uniform float _ErosionScale;
uniform float _ErosionFactor;
uniform float _ErosionOcclusion;
uniform float _MicroErosionScale;
uniform float _MicroErosionFactor;
uniform float _FadeInStart;     // m
uniform float _FadeInDistance;  // m
uniform float _MultiScattering;  // 1 - 0.95 x amount: the higher orders' extinction shrinks by its square
uniform vec4 _ScatteringTint;    // per channel factor on the sun's optical depth
uniform float _AmbientProbeDimmer;
uniform float _SunLightDimmer;
uniform float _EarthRadius;
uniform float _CloudNearPlane;  // m to the layer
uniform float _CloudsFrameIndex;
uniform vec4 _SunColor;
uniform vec4 _MainLightPosition;
uniform vec4 _MainLightColor;
uniform vec4 clouds_SHAr, clouds_SHAg, clouds_SHAb, clouds_SHBr, clouds_SHBg, clouds_SHBb, clouds_SHC;

#include "clouds/view_ray.glsl"

// One tile of shape noise spans this many metres at scale 1; erosion tiles likewise.
const float kNoiseTileMetres = 30000.0;
// Extinction of the densest cloud, per metre (cumulus: a few hundredths).
const float kExtinction = 0.12;
// Sun light scattered by dense cloud relative to the three-order sum, which misses the many
// higher orders that make thick cloud bright.
const float kSunScattering = 6.0;
// Past this distance along a ray the layer fades out toward the horizon, m.
const float kHorizonFadeStart = 25000.0;
const float kHorizonFadeEnd = 60000.0;

float remap(float v, float lo, float hi, float newLo, float newHi) {
    return newLo + (v - lo) / max(hi - lo, 1e-5) * (newHi - newLo);
}

// Distances to the sphere of `radius` along a ray from `origin` (planet space): near, far; both
// -1 when it misses.
vec2 raySphere(vec3 origin, vec3 dir, float radius) {
    float b = dot(origin, dir);
    float c = dot(origin, origin) - radius * radius;
    float disc = b * b - c;
    if (disc < 0.0) return vec2(-1.0);
    float s = sqrt(disc);
    return vec2(-b - s, -b + s);
}

// The part of a ray inside the layer: start and end distances, end <= start when none. Rays
// that hit the ground first see nothing.
vec2 layerInterval(vec3 origin, vec3 dir) {
    float r = length(origin);
    vec2 inner = raySphere(origin, dir, _LowestCloudAltitude);
    vec2 outer = raySphere(origin, dir, _HighestCloudAltitude);
    vec2 ground = raySphere(origin, dir, _EarthRadius);
    float start, end;
    if (r < _LowestCloudAltitude) {
        if (ground.x > 0.0) return vec2(0.0);
        start = inner.y;
        end = outer.y;
    } else if (r <= _HighestCloudAltitude) {
        start = 0.0;
        end = inner.x > 0.0 ? inner.x : outer.y;
    } else {
        if (outer.x < 0.0) return vec2(0.0);
        start = outer.x;
        end = inner.x > 0.0 ? inner.x : outer.y;
    }
    return vec2(max(start, 0.0), end);
}

float heightFraction(vec3 p) {
    return saturate((length(p) - _LowestCloudAltitude) / (_HighestCloudAltitude - _LowestCloudAltitude));
}

vec3 cloudCurves(float h) {
    return texture(_CloudCurveTexture, vec2(0.5, (h * 63.0 + 0.5) / 64.0)).rgb;
}

struct CloudSample {
    float density;    // 0..1 before the multiplier
    float occlusion;  // ambient kept, 0..1
};

// Density at a planet-space point. `cheap` skips the erosion (the light march); `detail` 0..1
// scales it (far clouds, whose eroded edges are smaller than a step, keep their smooth shape).
CloudSample cloudDensity(vec3 p, bool cheap, float detailWeight) {
    CloudSample s;
    s.density = 0.0;
    s.occlusion = 1.0;
    float h = heightFraction(p);
    vec3 curves = cloudCurves(h);
    if (curves.r <= 0.0) return s;
    float altitude = length(p) - _EarthRadius;
    float thickness = _HighestCloudAltitude - _LowestCloudAltitude;
    // Higher parts lean with the wind.
    vec2 lean = _WindDirection.xy * (h * thickness * _AltitudeDistortion * 4.0);
    vec3 shapeP = vec3(p.x + _WindVector.x * _MediumWindSpeed + _ShapeNoiseOffset.x + lean.x,
                       altitude + _VerticalShapeWindDisplacement + _VerticalShapeNoiseOffset,
                       p.z + _WindVector.y * _MediumWindSpeed + _ShapeNoiseOffset.y + lean.y);
    vec4 shape = texture(_CloudShapeNoise, shapeP * (_ShapeScale / kNoiseTileMetres));
    float worleyFbm = shape.g * 0.625 + shape.b * 0.25 + shape.a * 0.125;
    float base = saturate(remap(shape.r, worleyFbm - 1.0, 1.0, 0.0, 1.0));
    // The generated noise spans about 0.68..0.88 after the remap: stretch it to 0..1.
    base = saturate((base - 0.68) * 5.0);
    // The shape factor decides how much of the noise is cut away: coverage (Schneider's remap).
    float coverage = saturate((1.0 - _ShapeFactor) * 4.5);
    float d = saturate(remap(base * curves.r, 1.0 - coverage, 1.0, 0.0, 1.0));
    // Shoulders at the base and top of the layer keep the bottoms flat and the tops round.
    d *= saturate(remap(h, 0.0, 0.07, 0.0, 1.0)) * saturate(remap(h, 0.85, 1.0, 1.0, 0.0));
    // Density climbs fast inside the edge, so a cloud has a body and a defined outline rather
    // than a long thin fringe that reads as fluff.
    d = saturate(d * 2.0);
    if (d <= 0.0 || cheap) {
        s.density = d;
        return s;
    }
    vec3 erosionP = vec3(p.x + _WindVector.x * _SmallWindSpeed, altitude + _VerticalErosionWindDisplacement,
                         p.z + _WindVector.y * _SmallWindSpeed);
    vec3 e = texture(_CloudErosionNoise, erosionP * (_ErosionScale / kNoiseTileMetres)).rgb;
    float detail = e.r * 0.625 + e.g * 0.25 + e.b * 0.125;
    // Wispy bottoms, billowy tops.
    detail = mix(detail, 1.0 - detail, saturate(h * 4.0));
    float erosion = detail * _ErosionFactor * curves.g * 0.45 * detailWeight;
#ifdef _CLOUDS_MICRO_EROSION
    vec3 m = texture(_CloudErosionNoise, erosionP * (_MicroErosionScale / kNoiseTileMetres)).rgb;
    erosion += (m.r * 0.5 + m.g * 0.5) * _MicroErosionFactor * 0.15 * detailWeight;
#endif
    float eroded = saturate(remap(d, erosion, 1.0, 0.0, 1.0));
    s.density = eroded;
    s.occlusion = curves.b * (1.0 - _ErosionOcclusion * saturate((d - eroded) * 4.0));
    return s;
}

CloudSample cloudDensity(vec3 p, bool cheap) {
    return cloudDensity(p, cheap, 1.0);
}

// Henyey-Greenstein phase function.
float henyeyGreenstein(float cosTheta, float g) {
    float g2 = g * g;
    return (1.0 - g2) / (4.0 * PI * pow(1.0 + g2 - 2.0 * g * cosTheta, 1.5));
}

// A forward lobe for the silver lining, a wide backward one for the sides away from the sun.
float cloudPhase(float cosTheta, float scale) {
    return mix(henyeyGreenstein(cosTheta, -0.2 * scale), henyeyGreenstein(cosTheta, 0.8 * scale), 0.7);
}

vec3 sunDirection() {
    return normalize(_MainLightPosition.xyz);
}

vec3 sunRadiance() {
#ifdef _PHYSICALLY_BASED_SUN
    vec3 c = _SunColor.rgb / PI;  // the sun colour comes with the light's intensity times pi
#else
    vec3 c = _MainLightColor.rgb;
#endif
    return c * _SunLightDimmer;
}

vec3 shEvaluate(vec3 n) {
    vec4 n1 = vec4(n, 1.0);
    vec3 x1 = vec3(dot(clouds_SHAr, n1), dot(clouds_SHAg, n1), dot(clouds_SHAb, n1));
    vec4 b = n.xyzz * n.yzzx;
    vec3 x2 = vec3(dot(clouds_SHBr, b), dot(clouds_SHBg, b), dot(clouds_SHBb, b));
    return max(x1 + x2 + clouds_SHC.rgb * (n.x * n.x - n.y * n.y), vec3(0.0));
}

// Sky light reaching the layer, once per ray: what the tops see (the sky above and around) and
// what the bases see. Light bounces about inside a cloud, so a base is lit mostly by the sky
// that reaches it through the cloud's sides and body, not by the dark ground below, and the
// bounces mix it with the sun's white: it reads as gently shaded grey rather than dark, earth-
// coloured or sky blue.
struct CloudAmbient {
    vec3 top;
    vec3 base;
};

CloudAmbient cloudAmbient() {
#ifdef _CLOUDS_AMBIENT_PROBE
    vec3 up = textureLod(_VolumetricCloudsAmbientProbe, vec3(0.0, 1.0, 0.0), 4.0).rgb;
    vec3 side = textureLod(_VolumetricCloudsAmbientProbe, vec3(1.0, 0.0, 0.0), 4.0).rgb;
#else
    vec3 up = shEvaluate(vec3(0.0, 1.0, 0.0));
    vec3 side = shEvaluate(vec3(1.0, 0.0, 0.0));
#endif
    CloudAmbient a;
    a.top = mix(up, side, 0.3) * _AmbientProbeDimmer;
    vec3 base = mix(side, up, 0.5) * 0.8;
    a.base = mix(vec3(dot(base, vec3(0.2126, 0.7152, 0.0722))), base, 0.5) * _AmbientProbeDimmer;
    return a;
}

vec3 ambientAt(CloudAmbient a, float h) {
    return mix(a.base, a.top, smoothstep(0.0, 0.8, h));
}

// Optical depth toward the sun from a point, in a few even steps over a reach that grows with
// the layer, so a deep storm deck darkens below while a small cumulus stays bright through. The
// steps start `jitter` of a step along, like the view march's, so neighbouring pixels and frames
// sample different points and the blend averages them: a lone sample inside a billow no longer
// leaves a dark blotch.
float sunOpticalDepth(vec3 p, vec3 l, float jitter) {
    int n = int(_NumLightSteps);
    float reach = clamp(0.4 * (_HighestCloudAltitude - _LowestCloudAltitude), 400.0, 1200.0);
    float stepLength = reach / float(n);
    float depth = 0.0;
    for (int i = 0; i < 16; ++i) {
        if (i >= n) break;
        CloudSample s = cloudDensity(p + l * (stepLength * (float(i) + jitter)), i > 0);
        depth += s.density;
    }
    return depth * stepLength * _DensityMultiplier * kExtinction;
}

// In-scattered light at a point from the sun with approximated multiple scattering: three
// orders whose contribution and anisotropy halve and whose extinction shrinks by the multiple
// scattering factor twice over, so light bounced deep into a cloud keeps its body lit and only
// the far side of a thick one turns grey. Thin edges darken a little (the powder effect).
vec3 sunScattering(float opticalDepth, float cosTheta, float sigma) {
    vec3 sum = vec3(0.0);
    float a = 1.0, b = 1.0, c = 1.0;
    for (int i = 0; i < 3; ++i) {
        sum += b * exp(-opticalDepth * a * _ScatteringTint.rgb) * cloudPhase(cosTheta, c);
        a *= _MultiScattering * _MultiScattering;
        b *= 0.5;
        c *= 0.5;
    }
    float powder = 1.0 - exp(-sigma * 60.0);
    return sum * mix(1.0, powder, _PowderEffectIntensity);
}

struct CloudResult {
    vec3 light;           // in-scattered radiance
    float transmittance;  // of the layer along the ray
    float distance;       // m to the cloud, weighted by where it turned opaque; far when none
};

// Ray march from `origin` (planet space) along `dir` up to `maxDistance`, every step offset by
// `jitter` (0..1) of a step.
CloudResult traceClouds(vec3 origin, vec3 dir, float maxDistance, float jitter, int steps) {
    CloudResult r;
    r.light = vec3(0.0);
    r.transmittance = 1.0;
    r.distance = 1e7;
    vec2 span = layerInterval(origin, dir);
    span.x = max(span.x, length(origin) < _LowestCloudAltitude ? _CloudNearPlane : 0.0);
    span.y = min(span.y, min(maxDistance, kHorizonFadeEnd));
    if (span.y <= span.x) return r;
    // Steps lengthen along the ray (a third even, two thirds growing linearly): short ones
    // through the near clouds, whose detail shows, long ones toward the horizon, where a level ray
    // crosses tens of kilometres of the layer.
    float spanLength = span.y - span.x;
    float rcpSteps = 1.0 / float(steps);
    vec3 l = sunDirection();
    float cosTheta = dot(dir, l);
    vec3 sun = sunRadiance();
    CloudAmbient ambient = cloudAmbient();
    float weightedDistance = 0.0, weight = 0.0;
    for (int i = 0; i < 256; ++i) {
        if (i >= steps) break;
        float u = (float(i) + jitter) * rcpSteps;
        float t = span.x + spanLength * (u * (0.33 + 0.67 * u));
        float stepLength = spanLength * rcpSteps * (0.33 + 0.67 * (2.0 * u + rcpSteps));
        vec3 p = origin + dir * t;
        // Erosion fades from 6 km out, where a step grows longer than the eroded edges.
        float detailWeight = 1.0 - 0.75 * saturate((t - 6000.0) / 18000.0);
        CloudSample s = cloudDensity(p, false, detailWeight);
        float fade = saturate((t - _FadeInStart) / max(_FadeInDistance, 1e-3));
        float sigma = s.density * _DensityMultiplier * kExtinction * fade;
        if (sigma > 1e-6) {
            float h = heightFraction(p);
            float depth = sunOpticalDepth(p, l, jitter);
            vec3 scattered = sun * kSunScattering * sunScattering(depth, cosTheta, sigma) +
                             ambientAt(ambient, h) * s.occlusion;
            float stepT = exp(-sigma * stepLength);
            // Energy-conserving integration of the scattering over the step (Hillaire 2016).
            r.light += r.transmittance * scattered * (1.0 - stepT);
            weightedDistance += t * r.transmittance * (1.0 - stepT);
            weight += r.transmittance * (1.0 - stepT);
            r.transmittance *= stepT;
            if (r.transmittance < 0.003) break;
        }
    }
    if (weight > 1e-4) r.distance = weightedDistance / weight;
    // Far clouds melt into the sky rather than ending at a line.
    float horizon = saturate((r.distance - kHorizonFadeStart) / (kHorizonFadeEnd - kHorizonFadeStart));
    r.light *= 1.0 - horizon;
    r.transmittance = mix(r.transmittance, 1.0, horizon);
    return r;
}

// A per-pixel offset of the march's steps, 0..1. Interleaved gradient noise (Jimenez 2014)
// spreads the offsets of any 3 x 3 block of pixels evenly over the step, which the composite's
// tent then averages; each frame adds the golden ratio, so every pixel's offsets over frames
// are evenly spread too and the temporal blend converges on the integral rather than on a slice.
float interleavedGradientNoise(vec2 pixel, float frame) {
    float spatial = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
    return fract(spatial + 0.618034 * mod(frame, 256.0));
}


vec3 toPlanet(vec3 worldPosition) {
    return worldPosition - _PlanetCenterRadius.xyz;
}
