/*
 * Checks the order-2 harmonics on the CPU alone, with no device or scene. Each test fills a
 * SphericalHarmonicsL2 with light and compares evaluate() with a known colour, a closed-form peak,
 * a numerical integral or the polynomial rebuilt from shaderConstants(). Light adds up across
 * calls, so each test starts from a fresh object.
 */
#include "engine/render/spherical_harmonics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Irradiance / pi of a radiance function, by brute-force integration over the sphere.
template <typename Radiance>
vec3 referenceIrradiance(const vec3& n, Radiance radiance) {
    const int steps = 200;
    vec3 sum(0.0f);
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < 2 * steps; ++j) {
            // Half-step offsets sample cell midpoints, so theta never lands on a pole, where
            // sin(theta) would give the sample no weight.
            float theta = (float(i) + 0.5f) / float(steps) * kPi;
            float phi = (float(j) + 0.5f) / float(2 * steps) * 2.0f * kPi;
            vec3 d(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            // Both angles step by pi / steps, since phi covers twice the range in twice as many
            // steps; sin(theta) shrinks the cells toward the poles.
            float dOmega = std::sin(theta) * (kPi / float(steps)) * (kPi / float(steps));
            sum += radiance(d) * std::max(0.0f, glm::dot(d, n)) * dOmega;
        }
    // Constant radiance L integrates to pi * L, so this division returns L itself, the scale
    // evaluate() uses.
    return sum / kPi;
}

TEST(SphericalHarmonics, AmbientLightEvaluatesToItsColourEverywhere) {
    SphericalHarmonicsL2 sh;
    sh.addAmbientLight(vec3(0.2f, 0.5f, 1.0f));
    for (vec3 n : {vec3(0, 1, 0), vec3(1, 0, 0), glm::normalize(vec3(-1, -2, 3))}) {
        vec3 e = sh.evaluate(n);
        EXPECT_NEAR(e.r, 0.2f, 1e-4f);
        EXPECT_NEAR(e.g, 0.5f, 1e-4f);
        EXPECT_NEAR(e.b, 1.0f, 1e-4f);
    }
}

TEST(SphericalHarmonics, DirectionalLightMatchesTheBandLimitedCosineLobe) {
    // A smooth radiance lobe around the light is represented almost exactly by order 2, so the
    // harmonics' evaluation must match direct integration of the same lobe.
    vec3 dir = glm::normalize(vec3(0.3f, 0.8f, -0.5f));
    auto lobe = [&](const vec3& d) { return vec3(1.0f, 0.5f, 0.25f) * std::max(0.0f, glm::dot(d, dir)); };
    SphericalHarmonicsL2 sh;
    const int steps = 200;
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < 2 * steps; ++j) {
            float theta = (float(i) + 0.5f) / float(steps) * kPi;
            float phi = (float(j) + 0.5f) / float(2 * steps) * 2.0f * kPi;
            vec3 d(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            float dOmega = std::sin(theta) * (kPi / float(steps)) * (kPi / float(steps));
            // Each sample acts as a small directional light arriving from d, weighted by its solid
            // angle.
            sh.addDirectionalLight(d, lobe(d), dOmega);
        }
    for (vec3 n : {dir, -dir, vec3(0, 1, 0), glm::normalize(vec3(1, 0, 1)), vec3(0, 0, -1)}) {
        vec3 expected = referenceIrradiance(n, lobe);
        vec3 got = sh.evaluate(n);
        EXPECT_NEAR(got.r, expected.r, 0.03f * 1.0f) << n.x << "," << n.y << "," << n.z;
        // The tolerance scales with the lobe's peak in this channel, 0.25 for blue.
        EXPECT_NEAR(got.b, expected.b, 0.03f * 0.25f);
    }
}

TEST(SphericalHarmonics, SingleDirectionalLightIsBrightestTowardTheLight) {
    SphericalHarmonicsL2 sh;
    vec3 dir = glm::normalize(vec3(0, 1, 1));
    sh.addDirectionalLight(dir, vec3(1.0f), 3.0f);
    float toward = sh.evaluate(dir).r;
    // Bands 0, 1 and 2 add 1/4 + 1/2 + 5/16 = 1.0625.
    EXPECT_NEAR(toward, 3.0f / kPi * 1.0625f, 1e-3f);  // the order-2 cosine's peak
    EXPECT_GT(toward, sh.evaluate(vec3(1, 0, 0)).r);
    // Facing away, band 1 changes sign: 1/4 - 1/2 + 5/16 = 0.0625, about 6% of the peak rather
    // than zero.
    EXPECT_LT(std::abs(sh.evaluate(-dir).r), 0.1f * toward);
}

TEST(SphericalHarmonics, ShaderConstantsReproduceEvaluate) {
    SphericalHarmonicsL2 sh;
    sh.addAmbientLight(vec3(0.1f));
    sh.addDirectionalLight(glm::normalize(vec3(1, 2, 3)), vec3(1, 0.5f, 0.2f), 2.0f);
    auto c = sh.shaderConstants();
    // Both normals are needed: the second has x² = y², which cancels c[8], while +Y reduces the
    // sum to c[0] + c[1] - c[6] - c[8].
    for (vec3 n : {vec3(0, 1, 0), glm::normalize(vec3(1, -1, 0.5f))}) {
        // Same polynomial as the lit shader's ambientSH().
        vec3 r = vec3(c[0]) + vec3(c[1]) * n.y + vec3(c[2]) * n.z + vec3(c[3]) * n.x +
                 vec3(c[4]) * (n.x * n.y) + vec3(c[5]) * (n.y * n.z) +
                 vec3(c[6]) * (3.0f * n.z * n.z - 1.0f) + vec3(c[7]) * (n.x * n.z) +
                 vec3(c[8]) * (n.x * n.x - n.y * n.y);
        vec3 e = sh.evaluate(n);
        EXPECT_NEAR(r.r, e.r, 1e-5f);
        EXPECT_NEAR(r.g, e.g, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
