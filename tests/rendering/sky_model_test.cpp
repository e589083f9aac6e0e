/*
 * Checks the physically based sky in two layers: first the getters and hashes that turn user
 * settings into physical coefficients, then the light computed from those coefficients. Sun
 * attenuation and sky radiance are compared with the slower double-precision reference model,
 * mostly as ratios, so one tolerance serves channels of very different size. The remaining tests
 * pin down ground colour, artistic controls and extreme settings without the reference. Each test
 * builds its own sky, but within a test later renders keep whatever settings earlier lines
 * changed.
 */
#include "rendering/sky/physically_based_sky.h"
#include "sky_reference.h"

#include <gtest/gtest.h>

namespace Korvath {
namespace {

using reference::dvec3;

TEST(PhysicallyBasedSkyVolume, DefaultsDeriveEarthsAtmosphere) {
    PhysicallyBasedSky sky;
    EXPECT_FLOAT_EQ(sky.GetAirScaleHeight(), 8000.0f);
    EXPECT_NEAR(sky.GetAerosolScaleHeight(), 1200.0f, 0.01f);
    EXPECT_EQ(sky.GetAirExtinctionCoefficient(), vec3(5.8e-6f, 1.35e-5f, 3.31e-5f));
    EXPECT_EQ(sky.GetOzoneExtinctionCoefficient(), vec3(6.5e-7f, 1.88e-6f, 8e-8f));
    // Tied to the 8000 m scale height by the factor 0.144765: 55261.973 * 0.144765 is about 8000.
    EXPECT_FLOAT_EQ(sky.GetMaximumAltitude(), 55261.973f);
    EXPECT_NEAR(sky.GetIntensityFromSettings(), 0.8333333f, 1e-6f);
    EXPECT_NEAR(sky.GetAerosolExtinctionCoefficient(), 1e-5f, 1e-8f);
}

TEST(PhysicallyBasedSkyVolume, ModelTypeChoosesWhichParametersCount) {
    PhysicallyBasedSky simple;
    simple.type.value = PhysicallyBasedSky::PhysicallyBasedSkyModel::EarthSimple;
    // This must be ignored in the simple model: if it counted, the scale height would be 20000 *
    // 0.144765, about 2895 m, instead of 1200 m. Likewise the dimmer would halve the green ozone
    // coefficient to 0.94e-6.
    simple.aerosolMaximumAltitude.value = 20000.0f;
    simple.ozoneDensityDimmer.value = 0.5f;
    EXPECT_FLOAT_EQ(simple.GetAerosolScaleHeight(), 1200.0f);
    EXPECT_FLOAT_EQ(simple.GetOzoneExtinctionCoefficient().y, 1.88e-6f);

    PhysicallyBasedSky custom;
    custom.type.value = PhysicallyBasedSky::PhysicallyBasedSkyModel::Custom;
    custom.airMaximumAltitude.value = 100000.0f;
    custom.aerosolMaximumAltitude.value = 1000.0f;
    custom.ozoneMinimumAltitude.value = 15000.0f;
    custom.airDensityR.value = 1.0f;  // clamped below the logarithm's pole
    // Follows the air, the higher of the two altitudes set above, not the aerosol's 1000 m.
    EXPECT_FLOAT_EQ(custom.GetMaximumAltitude(), 100000.0f);
    EXPECT_FLOAT_EQ(custom.GetOzoneLayerMinimumAltitude(), 15000.0f);
    // 13.8155 is -ln(1e-6), so a density of 1 has to act like roughly 0.999999. The expected value
    // is 13.8155 / 14476.5, about 9.54e-4 per metre.
    EXPECT_NEAR(custom.GetAirExtinctionCoefficient().x, 13.8155f / (100000.0f * 0.144765f), 2e-6f);
    EXPECT_TRUE(std::isfinite(custom.GetAirExtinctionCoefficient().x));
}

TEST(PhysicallyBasedSkyVolume, HashesFollowEveryParameter) {
    PhysicallyBasedSky a, b;
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Exposure has to change both hashes, while a stays at its defaults as the baseline for b and
    // c.
    b.exposure.value = 1.0f;
    EXPECT_NE(a.GetPrecomputationHashCode(), b.GetPrecomputationHashCode());
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
    PhysicallyBasedSky c;
    c.aerosolDensity.overrideState = true;  // the override state alone counts
    EXPECT_NE(a.GetPrecomputationHashCode(), c.GetPrecomputationHashCode());
}

TEST(PhysicallyBasedSkyModel, SunTransmittanceMatchesBruteForce) {
    // The sun's colour through the air: Chapman optical depths against a numerical integral.
    PhysicallyBasedSky sky;
    reference::Atmosphere ref;
    for (double elevation : {90.0, 60.0, 20.0, 5.0, 1.0}) {
        dvec3 sun = reference::direction(elevation, 0.0);
        dvec3 want = ref.transmittanceToSpace({0.0, ref.planetRadius, 0.0}, sun, 20000);
        vec3 got = sky.EvaluateSunColorAttenuation(vec3(0.0f, 6378100.0f, 0.0f), vec3(sun), false);
        // The ratio makes the tolerance relative: 3% per channel from 5 degrees up, and 8% at 1
        // degree.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c] / want[c], 1.0, elevation >= 5.0 ? 0.03 : 0.08)
                << "sun at " << elevation << " degrees, channel " << c;
    }
    // This direction points about 1.1 degrees below the horizon, so the planet blocks the sun and
    // the result must be exactly zero, not merely small.
    EXPECT_EQ(sky.EvaluateSunColorAttenuation(vec3(0.0f, 6378100.0f, 0.0f),
                                              glm::normalize(vec3(1, -0.02f, 0)), false),
              vec3(0.0f));
}

/// Radiance of the four-sample model against the brute-force single scattering, over a grid of
/// directions above the horizon. The coarse march underestimates the thin aerosol layer (about a
/// fifth in the sun's forward lobe), so the model is held to its own accuracy, and to the sky's hue.
TEST(PhysicallyBasedSkyModel, RenderSkyFollowsBruteForceSingleScattering) {
    PhysicallyBasedSky sky;
    reference::Atmosphere ref;
    float intensity = sky.GetIntensityFromSettings();
    for (double sunElevation : {60.0, 20.0, 5.0}) {
        dvec3 sun = reference::direction(sunElevation, 0.0);
        for (double elevation : {2.0, 10.0, 30.0, 60.0, 89.0})
            for (double azimuth : {0.0, 90.0, 180.0}) {
                dvec3 v = reference::direction(elevation, azimuth);
                dvec3 want = ref.singleScattering(0.0, v, sun, 400);
                vec3 got, opacity;
                sky.RenderSky(vec3(sun), vec3(1.0f), vec3(v), got, opacity);
                // RenderSky's result includes the intensity from the settings and the reference's
                // does not, so it is divided out before comparing.
                got /= intensity;
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(got[c] / want[c], 1.0, 0.3)
                        << sunElevation << " " << elevation << " " << azimuth;
                // Blue over red is held tighter than the channels themselves, whose 30% tolerance
                // alone would let this ratio drift as far as 1.3 / 0.7, about 1.86.
                EXPECT_NEAR((got.z / got.x) / (want.z / want.x), 1.0, 0.25);
            }
    }
}

TEST(PhysicallyBasedSkyModel, GroundAndArtisticControls) {
    PhysicallyBasedSky sky;
    vec3 sun = glm::normalize(vec3(0, 1, 1));
    vec3 colour, opacity;
    // The view vector already has unit length (0.25 + 0.75 = 1) and points 30 degrees below the
    // horizon, so it hits the ground.
    sky.RenderSky(sun, vec3(2.0f), vec3(0, -0.5f, std::sqrt(0.75f)), colour, opacity);
    // Lambertian reflection: light * albedo / pi * cosine of the sun angle * intensity. For red
    // that is 2 * 0.12 * 0.3183 * 0.7071 * 0.8333, about 0.045, with no dimming of the sun by the
    // air.
    vec3 ground = 2.0f * vec3(0.12f, 0.1f, 0.09f) * 0.31830987f * sun.y * sky.GetIntensityFromSettings();
    EXPECT_NEAR(colour.x, ground.x, 1e-6f);
    EXPECT_GT(opacity.z, 0.0f);

    vec3 up = glm::normalize(vec3(0, 1, 0.01f));
    vec3 neutral, grey, tinted;
    // Rendered before any control is touched, as the baseline for the tint checks below.
    sky.RenderSky(sun, vec3(1.0f), up, neutral, opacity);
    sky.colorSaturation.value = 0.0f;
    sky.RenderSky(sun, vec3(1.0f), up, grey, opacity);
    EXPECT_NEAR(grey.x, grey.z, 1e-7f);
    // Saturation must be restored first, or the grey setting would still be in force when the tint
    // is measured.
    sky.colorSaturation.value = 1.0f;
    sky.zenithTint.value = engine::Colour{1, 0, 0, 1};
    sky.RenderSky(sun, vec3(1.0f), up, tinted, opacity);
    // A pure red tint near the zenith keeps red within 1% of the baseline and leaves under 2% of
    // the blue.
    EXPECT_NEAR(tinted.x, neutral.x, neutral.x * 0.01f);
    EXPECT_LT(tinted.z, neutral.z * 0.02f);

    // The sun below the horizon: no sample sees it, the sky is black and finite.
    sky.RenderSky(glm::normalize(vec3(0, -0.3f, 1)), vec3(1.0f), up, colour, opacity);
    // Exact equality also fails on NaN, so this covers both claims, with the red tint still set.
    EXPECT_EQ(colour, vec3(0.0f));
}

TEST(PhysicallyBasedSkyModel, FiniteOverTheParameterRanges) {
    PhysicallyBasedSky sky;
    // Custom is needed for the settings below to take effect, since other models can ignore them.
    sky.type.value = PhysicallyBasedSky::PhysicallyBasedSkyModel::Custom;
    // Zero altitudes and a zero ozone width would become zero divisors if used as they stand.
    sky.airMaximumAltitude.value = 0.0f;
    sky.aerosolMaximumAltitude.value = 0.0f;
    sky.ozoneLayerWidth.value = 0.0f;
    sky.aerosolDensity.value = 1.0f;
    // Full forward anisotropy is the limit where a Henyey-Greenstein style phase function
    // degenerates, and the views below share the sun's azimuth.
    sky.aerosolAnisotropy.value = 1.0f;
    sky.horizonZenithShift.value = -1.0f;
    // Covers both sides of the horizon closely as well as y = 0, where a division by the view's
    // height component would blow up.
    for (float y : {-1.0f, -0.01f, 0.0f, 0.01f, 1.0f}) {
        vec3 v = glm::normalize(vec3(0.3f, y, 0.5f));
        vec3 colour, opacity;
        sky.RenderSky(glm::normalize(vec3(0.3f, 0.2f, 0.5f)), vec3(1.0f), v, colour, opacity);
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(std::isfinite(colour[c])) << y;
            EXPECT_TRUE(std::isfinite(opacity[c])) << y;
        }
    }
}

}  // namespace
}  // namespace Korvath
