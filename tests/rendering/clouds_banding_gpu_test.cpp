#include "rendering/clouds_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Korvath::test {
namespace {

using Presets = VolumetricClouds::CloudPresets;
using Pixels = std::vector<std::uint8_t>;

float luma(const Pixels& p, ivec2 size, int x, int y) {
    glm::ivec4 c = engine::test::pixelAt(p, size.x, x, y);
    return 0.2126f * float(c.r) + 0.7152f * float(c.g) + 0.0722f * float(c.b);
}

/// Mean size of the second difference, along rows and columns, of the luma (0..255) of `a` less
/// that of `b`, over the pixels of the upper half where `b` shows cloud: the slices and per-pixel
/// dither that `a` adds to the same cloud, without the cloud's own edges or any smooth change of
/// its light.
float addedRoughness(const Pixels& a, const Pixels& b, const Pixels& clear, ivec2 size) {
    auto d = [&](int x, int y) { return luma(a, size, x, y) - luma(b, size, x, y); };
    double sum = 0;
    int n = 0;
    for (int y = size.y / 2 + 1; y < size.y - 1; ++y)
        for (int x = 1; x < size.x - 1; ++x) {
            if (std::abs(luma(b, size, x, y) - luma(clear, size, x, y)) < 12.0f) continue;
            const float c = 2.0f * d(x, y);
            sum += std::abs(d(x - 1, y) + d(x + 1, y) - c) + std::abs(d(x, y - 1) + d(x, y + 1) - c);
            n += 2;
        }
    return n > 0 ? float(sum / n) : -1.0f;
}

// One still frame with no history, at the steps the game traces with, adds little roughness to
// the same frame traced with eight times the steps: the per-pixel offsets of the march's steps
// do not show as dither or specks before any frames are blended. (Unfiltered offsets add about
// twice the bound.)
TEST(CloudsBanding, OneFrameWithoutHistoryAddsNoDitherToTheClouds) {
    for (Presets preset : {Presets::Cloudy, Presets::Stormy}) {
        SCOPED_TRACE(int(preset));
        Pixels frame[2], clear;
        for (int fine = 0; fine < 2; ++fine) {
            CloudsScene s({160, 96});
            s.camera->transform().setEulerAngles(vec3(-25.0f, 20.0f, 0));
            s.setSun(35.0f, 150.0f);
            s.world.time().timeScale = 0.0f;
            s.settings->temporalAccumulationFactor.overrideWith(0.0f);
            if (fine) s.settings->numPrimarySteps.overrideWith(256);
            if (!fine) {
                s.settings->state.overrideWith(false);
                s.run(1);
                clear = s.pixels();
                s.settings->state.overrideWith(true);
            }
            s.preset(preset);
            s.run(2);
            frame[fine] = s.pixels();
        }
        const float added = addedRoughness(frame[0], frame[1], clear, {160, 96});
        ASSERT_GE(added, 0.0f) << "no cloud in view";
        EXPECT_LT(added, 2.0f);
    }
}

}  // namespace
}  // namespace Korvath::test
