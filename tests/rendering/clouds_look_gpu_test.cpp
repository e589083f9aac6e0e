#include "rendering/clouds_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Korvath::test {
namespace {

using Presets = VolumetricClouds::CloudPresets;
using Pixels = std::vector<std::uint8_t>;

/// The cloud pixels of a picture (those that differ from the clear sky by more than 12 of 255 in
/// the upper half): how many, how their light spreads, how dark their shaded parts are, and how
/// warm they are.
struct CloudLight {
    float cover = 0.0f;   // share of the upper half
    float spread = 0.0f;  // standard deviation of luma 0..255
    float shade = 0.0f;   // luma of the darkest tenth over that of the brightest tenth
    float warmth = 0.0f;  // mean red minus blue, 0..255
};

CloudLight cloudLight(const Pixels& clouds, const Pixels& clear, ivec2 size) {
    double sum = 0, sq = 0, warm = 0;
    int n = 0, total = 0;
    std::vector<float> lumas;
    for (int y = size.y / 2; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x, ++total) {
            const glm::ivec4 a = engine::test::pixelAt(clouds, size.x, x, y);
            const glm::ivec4 b = engine::test::pixelAt(clear, size.x, x, y);
            if (glm::compMax(glm::abs(glm::ivec3(a) - glm::ivec3(b))) <= 12) continue;
            const double l = 0.2126 * a.r + 0.7152 * a.g + 0.0722 * a.b;
            sum += l;
            sq += l * l;
            warm += a.r - a.b;
            lumas.push_back(float(l));
            ++n;
        }
    CloudLight c;
    if (n == 0) return c;
    c.cover = float(n) / float(total);
    c.spread = float(std::sqrt(std::max(sq / n - (sum / n) * (sum / n), 0.0)));
    c.warmth = float(warm / n);
    std::sort(lumas.begin(), lumas.end());
    const auto tenth = std::max<std::size_t>(lumas.size() / 10, 1);
    double dark = 0, bright = 0;
    for (std::size_t i = 0; i < tenth; ++i) {
        dark += lumas[i];
        bright += lumas[lumas.size() - 1 - i];
    }
    c.shade = float(dark / std::max(bright, 1.0));
    return c;
}

// Each preset at noon and at sunset: the clouds have form (lit and shaded parts, not a flat
// veil) and take the low sun's colour; the fair-weather ones are shaded gently at noon. The
// pictures go to KORVATH_SHOT_DIR when it is set.
TEST(CloudsLook, PresetsHaveFormAndTakeTheSunsetsColour) {
    const char* names[] = {"sparse", "cloudy", "overcast", "stormy"};
    for (int p = 0; p < 4; ++p) {
        CloudLight light[2];
        for (int sunset = 0; sunset < 2; ++sunset) {
            SCOPED_TRACE(std::string(names[p]) + (sunset ? " at sunset" : " at noon"));
            CloudsScene s({320, 180});
            s.camera->transform().setEulerAngles(vec3(-8.0f, 0, 0));  // a little above the horizon
            if (sunset) {
                s.setSun(4.0f, 200.0f);  // low, ahead of the camera and a little to the right
                s.sun->colour = Colour(1.0f, 0.55f, 0.3f);
            } else {
                s.setSun(60.0f, 30.0f);
            }
            s.settings->state.overrideWith(false);
            s.run(1);
            const Pixels clear = s.pixels();
            s.preset(Presets(p));
            s.settings->state.overrideWith(true);
            s.run(12);
            s.shot(std::string("clouds_") + names[p] + (sunset ? "_sunset" : "_noon"));
            light[sunset] = cloudLight(s.pixels(), clear, s.size);
            EXPECT_GT(light[sunset].cover, 0.05f);
            EXPECT_GT(light[sunset].spread, 6.0f) << "flat clouds, with no lit and shaded sides";
            // Cumulus in a high sun are soft: their shaded parts stay a gentle grey, not dark cores.
            if (!sunset && p <= int(Presets::Cloudy)) {
                EXPECT_GT(light[sunset].shade, 0.66f) << "dark cores in the clouds";
            }
        }
        EXPECT_GT(light[1].warmth, light[0].warmth + 15.0f)
            << names[p] << ": the sunset does not colour them";
    }
}

}  // namespace
}  // namespace Korvath::test
