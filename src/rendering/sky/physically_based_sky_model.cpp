// The processor-side sky: Chapman-function optical depths (Schüler 2012, "An approximation to the
// Chapman grazing-incidence function for atmospheric scattering") and a four-sample single
// scattering march with analytic segment integration (Hillaire 2020, "A scalable and production
// ready sky and atmosphere rendering technique"). Scalar float arithmetic, no allocation.
#include "rendering/sky/physically_based_sky.h"

#include <cmath>
#include <limits>

namespace Korvath {

namespace {
constexpr float kEarth = PhysicallyBasedSky::k_DefaultEarthRadius;
// A floor for extinction, so that dividing by it cannot give 0 / 0.
constexpr float kSmallestNormal = 1.1754944e-38f;

float sq(float x) {
    return x * x;
}
}  // namespace

// Moves each channel towards the plain average. With saturation 0.5, (0.9, 0.6, 0.3) becomes
// (0.75, 0.6, 0.45).
vec3 PhysicallyBasedSky::Desaturate(const vec3& value, float saturation) {
    float m = Avg3(value.x, value.y, value.z);
    return vec3(m) + saturation * (value - vec3(m));
}

// From above the ground the horizon lies below the horizontal, hence the minus sign: at 10 km the
// cosine is about -0.056. At or below the surface the clamp makes it 0.
float PhysicallyBasedSky::ComputeCosineOfHorizonAngle(float r, float R) {
    return -std::sqrt(Saturate(1.0f - sq(R / r)));
}

// Ratio of the slant depth to the vertical one, for a ray at or above the horizontal; callers pass
// a non-negative cosine. z is the radius in scale heights. Straight up the result is close to 1.
float PhysicallyBasedSky::ChapmanUpperApprox(float z, float c) {
    return 0.5f * c + 0.761643f * (1.0f + 2.0f * z - c * c * z) /
                          (c * z + std::sqrt(z * (1.47721f + 0.273828f * c * c * z)));
}

// The same ratio for a horizontal ray. For air at sea level z is 797 and the result about 35, so a
// level ray meets some 35 times the air of a vertical one.
float PhysicallyBasedSky::ChapmanHorizontal(float z) {
    return 0.626657f * (1.0f / std::sqrt(z) + 2.0f * std::sqrt(z));
}

vec2 PhysicallyBasedSky::IntersectSphere(float sphereRadius, float cosChi, float radialDistance,
                                         float rcpRadialDistance) {
    // The discriminant divided by the squared radial distance, so the roots below are scaled back
    // by that distance.
    float d = sq(sphereRadius * rcpRadialDistance) - Saturate(1.0f - cosChi * cosChi);
    if (d < 0.0f) return {d, d};
    float s = std::sqrt(d);
    return {(-cosChi - s) * radialDistance, (s - cosChi) * radialDistance};
}

// A tent over the layer: 1 in the middle, 0 at both edges and outside. The scale and offset map
// the layer onto -1 to 1.
float PhysicallyBasedSky::OzoneDensity(float height, const vec2& ozoneScaleOffset) {
    return Saturate(1.0f - std::abs(ozoneScaleOffset.x * height + ozoneScaleOffset.y));
}

float PhysicallyBasedSky::ComputeOzoneOpticalDepth(float R, float r, float cosTheta, float bottom,
                                                   float width) {
    float rcpR = 1.0f / r;
    // a and b are where the ray enters and leaves the sphere under the layer, c and e the same for
    // the sphere on top. Their signs tell whether the ray starts below the layer, dips through it
    // and comes out again, or never goes beneath it.
    vec2 inner = IntersectSphere(R + bottom, cosTheta, r, rcpR);
    vec2 outer = IntersectSphere(R + bottom + width, cosTheta, r, rcpR);
    float a = inner.x, b = inner.y, c = outer.x, e = outer.y;
    vec2 seg0, seg1;
    if (a < 0.0f && b >= 0.0f) {
        float m = (e - b) / 2.0f;
        seg0 = {m, e};
        seg1 = {b, m};
    } else {
        float s = std::max(c, 0.0f);
        if (a >= 0.0f) {
            seg0 = {b, e};
            seg1 = {s, a};
        } else {
            float m = (e - s) / 2.0f;
            seg0 = {m, e};
            seg1 = {s, m};
        }
    }
    // For a layer from 20 to 40 km the scale is 1e-4 and the offset -3: 20 km maps to -1, 30 km to
    // 0 and 40 km to 1.
    vec2 scaleOffset{2.0f / width, -1.0f - 2.0f * bottom / width};
    float sum = 0.0f;
    for (const vec2& seg : {seg0, seg1})
        for (float u : {0.25f, 0.75f}) {
            float t = seg.x + u * (seg.y - seg.x);
            // The radius at distance t follows from the law of cosines; taking off R leaves the
            // altitude.
            float h = std::sqrt(r * r + t * (2.0f * r * cosTheta + t)) - R;
            sum += (seg.y - seg.x) / 2.0f * OzoneDensity(h, scaleOffset);
        }
    return 0.6f * sum;
}

vec3 PhysicallyBasedSky::ComputeAtmosphericOpticalDepth(float Ha, float He, const vec3& sigmaAir,
                                                        float sigmaAer, float ozoneBottom, float ozoneWidth,
                                                        const vec3& sigmaOz, float R, float r, float cosTheta,
                                                        bool alwaysAboveHorizon) {
    vec2 z{r / Ha, r / He};
    vec2 Z{R / Ha, R / He};
    float cosHor = ComputeCosineOfHorizonAngle(r, R);
    float sinTheta = std::sqrt(Saturate(1.0f - cosTheta * cosTheta));
    vec2 ch;
    // The depth from r outwards along the upward direction, one entry for air and one for
    // aerosols. The exponential is the density at r relative to the ground; subtracting first
    // matters, as exp(797) alone overflows a float.
    for (int k = 0; k < 2; ++k)
        ch[k] = ChapmanUpperApprox(z[k], std::abs(cosTheta)) * std::exp(Z[k] - z[k]);
    // The ray ends on the ground. Seen backwards from the hit point it climbs to r and on into
    // space, so the part wanted is the whole climb minus the part beyond r. The law of sines gives
    // the angle at the hit point.
    if (!alwaysAboveHorizon && cosTheta < cosHor) {
        float sinGamma = (r / R) * sinTheta;
        float cosGamma = std::sqrt(Saturate(1.0f - sinGamma * sinGamma));
        for (int k = 0; k < 2; ++k)
            ch[k] = ChapmanUpperApprox(Z[k], cosGamma) - ch[k];
    } else if (cosTheta < 0.0f) {
        // The ray descends but misses the ground. It is level at radius r * sinTheta, so the full
        // line through that lowest point is twice the horizontal depth there, and the part behind
        // the start is taken off.
        for (int k = 0; k < 2; ++k) {
            float z0 = z[k] * sinTheta;
            ch[k] = 2.0f * ChapmanHorizontal(z0) * std::exp(Z[k] - z0) - ch[k];
        }
    }
    float ozone =
        alwaysAboveHorizon ? ComputeOzoneOpticalDepth(R, r, cosTheta, ozoneBottom, ozoneWidth) : 0.0f;
    return ch[0] * Ha * sigmaAir + ch[1] * He * sigmaAer + ozone * sigmaOz;
}

vec3 PhysicallyBasedSky::EvaluateAtmosphericAttenuation(float Ha, float He, const vec3& sigmaAir,
                                                        float sigmaAer, float ozoneBottom, float ozoneWidth,
                                                        const vec3& sigmaOz, const vec3& C, const vec3& L,
                                                        const vec3& X, float R) {
    vec3 p = X - C;
    // Points below the surface are lifted onto it. X must differ from C, or the cosine beneath
    // becomes 0 / 0.
    float r = std::max(glm::length(p), R);
    float cosTheta = glm::dot(p, L) / glm::length(p);
    // The planet blocks the light. Leaving here is also what entitles the call below to pass true
    // for alwaysAboveHorizon.
    if (cosTheta < ComputeCosineOfHorizonAngle(r, R)) return vec3(0.0f);
    return TransmittanceFromOpticalDepth(ComputeAtmosphericOpticalDepth(
        Ha, He, sigmaAir, sigmaAer, ozoneBottom, ozoneWidth, sigmaOz, R, r, cosTheta, true));
}

float PhysicallyBasedSky::CornetteShanksPhasePartAsymmetrical(float g, float cosTheta) {
    // The floor keeps the power finite when g and cosTheta are both 1. For g = 0.8 the result is
    // 125 straight ahead and 0.17 straight back.
    float x = std::max(1.0f + g * g - 2.0f * g * cosTheta, 1.1920929e-7f);
    return std::pow(x, -1.5f);
}

float PhysicallyBasedSky::CornetteShanksPhasePartVarying(float g, float cosTheta) {
    return CornetteShanksPhasePartSymmetrical(cosTheta) * CornetteShanksPhasePartAsymmetrical(g, cosTheta);
}

vec2 PhysicallyBasedSky::ComputeExponentialInterpolationParams(float k) {
    // A k of 0 would divide by exp(0) - 1 = 0, so a tiny exponent stands in and gives an almost
    // straight blend.
    float kk = k == 0.0f ? 1e-5f : 10.0f * k;
    return {kk, 1.0f / (std::exp(kk) - 1.0f)};
}

// Expects x and y from ComputeExponentialInterpolationParams: t = 0 then gives A, and t = 1 gives
// B up to rounding.
vec3 PhysicallyBasedSky::ExpLerp(const vec3& A, const vec3& B, float t, float x, float y) {
    return A + (B - A) * (std::exp(t * x) * y - y);
}

// Squaring the fractions shortens the segments near the viewer. Four samples split the ray at
// 1/16, 1/4 and 9/16 of tExit.
void PhysicallyBasedSky::GetSample(int s, int sampleCount, float tExit, float& t, float& dt) {
    float n = float(sampleCount);
    float t0 = sq(float(s) / n) * tExit;
    float t1 = sq(float(s + 1) / n) * tExit;
    dt = t1 - t0;
    t = t0 + dt / 2.0f;
}

// The exact integral over a segment with constant source S and extinction sigmaE, dimmed by the
// transmittance in front of it. sigmaE must not be zero in any channel, which AtmosphereExtinction
// ensures.
vec3 PhysicallyBasedSky::IntegrateOverSegment(const vec3& S, const vec3& transmittanceOverSegment,
                                              const vec3& transmittance, const vec3& sigmaE) {
    return transmittance * (S - S * transmittanceOverSegment) / sigmaE;
}

// --- Volume forms: Earth radius, the volume's own atmosphere. -----------------------------------

float PhysicallyBasedSky::ComputeOzoneOpticalDepth(float r, float cosTheta, float distAlongRay) const {
    float bottom = GetOzoneLayerMinimumAltitude();
    float width = GetOzoneLayerWidth();
    float rcpR = 1.0f / r;
    vec2 inner = IntersectSphere(kEarth + bottom, cosTheta, r, rcpR);
    vec2 outer = IntersectSphere(kEarth + bottom + width, cosTheta, r, rcpR);
    float a = inner.x, b = inner.y, c = outer.x, e = outer.y;
    vec2 segA, segB;
    if (a < 0.0f && b >= 0.0f) {
        float m = (e - b) / 2.0f;
        segA = {b, m};
        segB = {m, e};
    } else {
        float s = std::max(c, 0.0f);
        // The second crossing, from b to e, counts only if the ray gets that far; otherwise the
        // path stops at a.
        if (a >= 0.0f && b < distAlongRay) {
            segA = {s, a};
            segB = {b, e};
        } else {
            float q = a >= 0.0f ? a : e;
            float m = (q - s) / 2.0f;
            segA = {s, m};
            segB = {m, q};
        }
    }
    float sum = 0.0f;
    for (vec2 seg : {segA, segB}) {
        if (!std::isnan(distAlongRay)) seg.y = std::min(seg.y, distAlongRay);
        float length = seg.y - seg.x;
        // A segment starting beyond distAlongRay gets a negative length from the clipping above
        // and so weighs nothing.
        float weight = std::max(length, 0.0f) / 2.0f;
        for (float u : {0.25f, 0.75f}) {
            float t = seg.x + u * length;
            float h = std::sqrt(r * r + t * (2.0f * r * cosTheta + t)) - kEarth;
            sum += weight * OzoneDensity(h);
        }
    }
    return 0.6f * sum;
}

// Unlike the static form, this one does not test for the horizon: the caller says which case
// holds. With aboveHorizon false the ray is taken to end on the ground and the ozone term stays 0.
vec3 PhysicallyBasedSky::ComputeAtmosphericOpticalDepth(float r, float cosTheta, bool aboveHorizon) const {
    float Ha = GetAirScaleHeight();
    float He = GetAerosolScaleHeight();
    vec2 z{r / Ha, r / He};
    vec2 Z{kEarth / Ha, kEarth / He};
    float sinTheta = std::sqrt(Saturate(1.0f - cosTheta * cosTheta));
    vec2 ch;
    for (int k = 0; k < 2; ++k)
        ch[k] = ChapmanUpperApprox(z[k], std::abs(cosTheta)) * std::exp(Z[k] - z[k]);
    float ozone = 0.0f;
    if (aboveHorizon) {
        if (cosTheta < 0.0f)
            for (int k = 0; k < 2; ++k) {
                float z0 = z[k] * sinTheta;
                ch[k] = 2.0f * ChapmanHorizontal(z0) * std::exp(Z[k] - z0) - ch[k];
            }
        ozone = ComputeOzoneOpticalDepth(r, cosTheta, std::numeric_limits<float>::max());
    } else {
        float sinGamma = (r / kEarth) * sinTheta;
        float cosGamma = std::sqrt(Saturate(1.0f - sinGamma * sinGamma));
        for (int k = 0; k < 2; ++k)
            ch[k] = ChapmanUpperApprox(Z[k], cosGamma) - ch[k];
    }
    return ch[0] * Ha * GetAirExtinctionCoefficient() + ch[1] * He * GetAerosolExtinctionCoefficient() +
           ozone * GetOzoneExtinctionCoefficient();
}

float PhysicallyBasedSky::OzoneDensity(float height) const {
    float bottom = GetOzoneLayerMinimumAltitude();
    float width = GetOzoneLayerWidth();
    // Halfway up the lower half, at 25 km in the default layer, this gives 1 - |0.5 - 1| = 0.5.
    return Saturate(1.0f - std::abs(2.0f * (height - bottom) / width - 1.0f));
}

vec3 PhysicallyBasedSky::AtmosphereExtinction(float height) const {
    vec3 e = GetAirExtinctionCoefficient() * std::exp(-height / GetAirScaleHeight()) +
             GetAerosolExtinctionCoefficient() * std::exp(-height / GetAerosolScaleHeight()) +
             OzoneDensity(height) * GetOzoneExtinctionCoefficient();
    // An atmosphere with all densities at 0 would otherwise return 0, and IntegrateOverSegment
    // divides by this value.
    return glm::max(e, vec3(kSmallestNormal));
}

vec3 PhysicallyBasedSky::AirScatter(float height) const {
    return GetAirExtinctionCoefficient() * GetAirAlbedo() * std::exp(-height / GetAirScaleHeight());
}

vec3 PhysicallyBasedSky::AerosolScatter(float height) const {
    return GetAerosolScatteringCoefficient() * std::exp(-height / GetAerosolScaleHeight());
}

// Expects the negated dot product of light and view direction and flips it back, so for positive g
// the peak lies where the viewer looks at the sun.
float PhysicallyBasedSky::AerosolPhase(float LdotV) const {
    float g = aerosolAnisotropy.value;
    return CornetteShanksPhasePartConstant(g) * CornetteShanksPhasePartVarying(g, -LdotV);
}

vec3 PhysicallyBasedSky::EvaluateSunColorAttenuation(const vec3& positionPS, const vec3& sunDirection,
                                                     bool estimatePenumbra) const {
    float length = glm::length(positionPS);
    float cosTheta = glm::dot(positionPS, sunDirection) / length;
    // The cosine uses the real length and the depth the lifted one, so a sample slightly under the
    // surface is treated as lying on it.
    float r = std::max(length, kEarth);
    float cosHor = ComputeCosineOfHorizonAngle(r, kEarth);
    if (cosTheta < cosHor) return vec3(0.0f);
    vec3 opacity = vec3(1.0f) - glm::exp(-ComputeAtmosphericOpticalDepth(r, cosTheta, true));
    // Works through opacity so that the alpha settings reach the sunlight too: an opacity of 0.4
    // with a multiplier of 0.5 lets 0.8 through.
    vec3 result = vec3(1.0f) - Desaturate(opacity, alphaSaturation.value) * alphaMultiplier.value;
    // Fades the light in over a cosine range of 0.0019 above the horizon instead of switching it
    // on at once; 0.001 above gives 0.53.
    if (estimatePenumbra) result *= Saturate((cosTheta - cosHor) / 0.0019f);
    return result;
}

// Marches from O to tExit in four segments, treating extinction and sunlight as constant across
// each at its midpoint value. skyColor is overwritten, not added to.
void PhysicallyBasedSky::EvaluateAtmosphericColor(const vec3& L, const vec3& lightColor, const vec3& O,
                                                  const vec3& V, float tExit, vec3& skyColor,
                                                  vec3& skyTransmittance) const {
    skyColor = vec3(0.0f);
    vec3 transmittance(1.0f);
    float LdotV = glm::dot(L, V);
    for (int s = 0; s < 4; ++s) {
        float t, dt;
        GetSample(s, 4, tExit, t, dt);
        vec3 P = O + V * t;
        float r = std::max(glm::length(P), kEarth);
        float h = r - kEarth;
        vec3 sigmaE = AtmosphereExtinction(h);
        vec3 segment = glm::exp(-sigmaE * dt);
        vec3 sun = EvaluateSunColorAttenuation(P, L, false);
        vec3 S =
            lightColor * sun * (AirScatter(h) * AirPhase(-LdotV) + AerosolScatter(h) * AerosolPhase(-LdotV));
        skyColor += IntegrateOverSegment(S, segment, transmittance, sigmaE);
        // Has to follow the accumulation: the light of a segment is dimmed by the segments in
        // front of it, while its own dimming is already in the integral.
        transmittance *= segment;
    }
    skyTransmittance = transmittance;
}

void PhysicallyBasedSky::AtmosphereArtisticOverride(float cosHor, float cosChi, vec3& skyColor,
                                                    vec3& skyOpacity, bool precomputedColorDesaturate) const {
    if (!precomputedColorDesaturate) skyColor = Desaturate(skyColor, colorSaturation.value);
    skyOpacity = Desaturate(skyOpacity, alphaSaturation.value) * alphaMultiplier.value;
    vec2 kc = ComputeExponentialInterpolationParams(horizonZenithShift.value);
    float horizon = std::acos(cosHor);
    // 0 at the horizon and 1 at the zenith; with the horizon at 90 degrees, a cosine of 0.5 gives
    // 1/3. The clamp keeps acos from returning NaN when rounding pushes a unit vector just past 1.
    float t = (std::acos(std::clamp(cosChi, -1.0f, 1.0f)) - horizon) / (0.0f - horizon);
    skyColor *= ExpLerp(horizonTint.value.rgb(), zenithTint.value.rgb(), t, kc.x, kc.y);
}

void PhysicallyBasedSky::RenderSky(const vec3& L, const vec3& lightColor, const vec3& V, vec3& skyColor,
                                   vec3& skyOpacity) const {
    const float r = kEarth;
    const float cosHor = ComputeCosineOfHorizonAngle(r, kEarth);
    vec3 od = ComputeAtmosphericOpticalDepth(GetAirScaleHeight(), GetAerosolScaleHeight(),
                                             GetAirExtinctionCoefficient(), GetAerosolExtinctionCoefficient(),
                                             GetOzoneLayerMinimumAltitude(), GetOzoneLayerWidth(),
                                             GetOzoneExtinctionCoefficient(), kEarth, r, V.y, true);
    skyOpacity = vec3(1.0f) - glm::exp(-od);
    // At sea level the horizon cosine is 0, so level and rising directions march through the sky
    // and falling ones see the ground.
    if (V.y >= cosHor) {
        float cosChi = V.y;
        // Finds the exit through the top of the atmosphere in units of the planet's radius;
        // straight up with the default settings it is about 55 km away.
        float d = sq((GetMaximumAltitude() + kEarth) / kEarth) - Saturate(1.0f - cosChi * cosChi);
        float tExit = d < 0.0f ? d : (std::sqrt(d) - cosChi) * kEarth;
        vec3 transmittance;
        EvaluateAtmosphericColor(L, lightColor, vec3(0.0f, kEarth, 0.0f), V, tExit, skyColor, transmittance);
        AtmosphereArtisticOverride(cosHor, V.y, skyColor, skyOpacity, false);
    } else {
        // Diffuse ground: light times albedo over pi times the cosine of the sun's height, black
        // once the sun has set. The tints and alpha settings are not applied here.
        skyColor = lightColor * groundTint.value.rgb() * 0.31830987f * Saturate(L.y);
    }
    // Capping comes after the intensity, since that factor may be as large as a float can hold.
    skyColor = glm::min(skyColor * GetIntensityFromSettings(), vec3(kMaxSkyRadiance));
}

}  // namespace Korvath
