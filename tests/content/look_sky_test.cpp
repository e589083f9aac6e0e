#include "content/look/sky_painter.h"
#include "content/look/sky_preset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace content {
namespace {

using engine::vec3;

float luminance(const vec3& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The face and face coordinates GL picks for a direction (the cube map selection table), written
// independently of the painter so the two conventions are checked against each other.
void glFace(const vec3& d, int& face, float& a, float& b) {
    const vec3 m = glm::abs(d);
    float sc, tc, ma;
    if (m.x >= m.y && m.x >= m.z) {
        face = d.x > 0 ? 0 : 1;
        ma = m.x;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
    } else if (m.y >= m.z) {
        face = d.y > 0 ? 2 : 3;
        ma = m.y;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
    } else {
        face = d.z > 0 ? 4 : 5;
        ma = m.z;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
    }
    a = sc / ma;
    b = tc / ma;
}

TEST(LookSky, FaceTexelsLieWhereTheCubeSamplerLooks) {
    for (const vec3& d : {vec3(0.9f, 0.3f, -0.2f), vec3(-0.7f, -0.1f, 0.4f), vec3(0.2f, 0.95f, -0.3f),
                          vec3(-0.1f, -0.9f, 0.35f), vec3(0.3f, -0.2f, 0.8f), vec3(-0.25f, 0.4f, -0.85f)}) {
        int face;
        float a, b;
        const vec3 n = glm::normalize(d);
        glFace(n, face, a, b);
        const vec3 back = cubeDirection(face, a, b);
        EXPECT_NEAR(glm::dot(back, n), 1.0f, 1e-5f) << "face " << face;
    }
}

TEST(LookSky, AConstantSkyGivesThatAmbientInEveryDirection) {
    SkyImage image;
    image.faceSize = 16;
    for (auto& face : image.faces)
        face.assign(16 * 16, vec3(0.3f, 0.5f, 0.7f));
    const engine::SphericalHarmonicsL2 sh = ambientFromSky(image);
    for (const vec3& n : {vec3(0, 1, 0), vec3(0, -1, 0), glm::normalize(vec3(1, 1, -1))}) {
        const vec3 e = sh.evaluate(n);
        EXPECT_NEAR(e.r, 0.3f, 0.01f);
        EXPECT_NEAR(e.b, 0.7f, 0.01f);
    }
}

TEST(LookSky, EveryTrackSkyIsLitFromAboveWithItsSunBrightestAndAHorizonInTheFogColour) {
    std::vector<SkyPreset> skies(levelSkies().begin(), levelSkies().end());
    skies.push_back(garageSky());
    for (const SkyPreset& sky : skies) {
        SCOPED_TRACE(sky.name);
        const SkyImage image = paintSky(sky, 24);
        const engine::SphericalHarmonicsL2 sh = ambientFromSky(image);
        EXPECT_GT(luminance(sh.evaluate({0, 1, 0})), 1.5f * luminance(sh.evaluate({0, -1, 0})));
        const vec3 sun = sunDirection(sky);
        const vec3 away = glm::normalize(vec3(-sun.x, 0.6f, -sun.z));
        // Under heavy cloud the disc is hidden, but the sky still glows where it is.
        EXPECT_GT(luminance(skyRadiance(sky, sun)), 1.2f * luminance(skyRadiance(sky, away)));
        // Just above the horizon, away from the sun, the sky fades into the fog that hides the land.
        const vec3 horizon = glm::normalize(vec3(-sun.x, 0.005f, -sun.z));
        const vec3 h = skyRadiance(sky, horizon);
        EXPECT_LT(glm::length(h - sky.haze), 0.35f * glm::length(sky.haze));
        for (const auto& face : image.faces)
            for (const vec3& t : face)
                ASSERT_TRUE(std::isfinite(t.r) && t.r >= 0.0f && t.g >= 0.0f && t.b >= 0.0f);
    }
}

TEST(LookSky, CloudySkiesHideMoreOfTheirUpperHalfThanClearOnes) {
    // Variation across the upper hemisphere: clouds break a clear gradient up.
    auto spread = [](const SkyPreset& sky) {
        float lo = 1e9f, hi = 0.0f;
        for (int i = 0; i < 64; ++i) {
            const float az = static_cast<float>(i) * 0.7f, el = 0.35f + 0.01f * static_cast<float>(i % 20);
            const vec3 d = glm::normalize(vec3(std::cos(az), el, std::sin(az)));
            if (glm::dot(d, sunDirection(sky)) > 0.8f) continue;
            const float l = luminance(skyRadiance(sky, d));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
        return hi - lo;
    };
    SkyPreset clear = skyForLevel(0);
    clear.cloudCover = 0.0f;
    EXPECT_GT(spread(skyForLevel(0)), 2.0f * spread(clear)) << "no clouds were painted";
}

}  // namespace
}  // namespace content
