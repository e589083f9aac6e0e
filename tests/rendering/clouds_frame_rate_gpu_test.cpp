#include "rendering/clouds_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Korvath::test {
namespace {

using Presets = VolumetricClouds::CloudPresets;
using Pixels = std::vector<std::uint8_t>;

struct LumaDifference {
    float mean = 0.0f;  // mean absolute difference, luma 0..255
    float p95 = 0.0f;   // 95th percentile of the absolute difference
};

/// Absolute luma differences over the upper half of the picture, where the camera sees only sky
/// and cloud: the mean catches a general lag or haze, the high percentile the slices and
/// blotches, which cover only part of the cloud.
LumaDifference skyDifference(const Pixels& a, const Pixels& b, ivec2 size) {
    std::vector<float> d;
    for (int y = size.y / 2; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            glm::ivec4 p = engine::test::pixelAt(a, size.x, x, y), q = engine::test::pixelAt(b, size.x, x, y);
            glm::vec4 e = glm::vec4(p - q);
            d.push_back(std::abs(0.2126f * e.r + 0.7152f * e.g + 0.0722f * e.b));
        }
    LumaDifference r;
    for (float v : d)
        r.mean += v;
    r.mean /= float(d.size());
    std::nth_element(d.begin(), d.begin() + std::ptrdiff_t(d.size() * 95 / 100), d.end());
    r.p95 = d[d.size() * 95 / 100];
    return r;
}

/// A chase camera at speed through a bend: 40 m/s forward while turning 25 degrees a second,
/// looking a little above the horizon, at `seconds` into the run.
void poseChaseCamera(CloudsScene& s, float seconds) {
    const float yaw = 25.0f * seconds;
    const float heading = glm::radians(yaw);
    s.camera->transform().setPosition(vec3(-std::sin(heading), 0.0f, -std::cos(heading)) * (40.0f * seconds) +
                                      vec3(0, 2, 0));
    s.camera->transform().setEulerAngles(vec3(-12.0f, yaw, 0));
}

/// The clouds after `seconds` of play at `fps` frames a second, the camera moving from the first
/// frame on (like the fly-by's start, with no history yet).
Pixels cloudsAfter(float seconds, int fps, Presets preset, float resolutionScale, ivec2 size) {
    CloudsScene s(size);
    s.clouds->ResolutionScale(resolutionScale);
    s.setSun(35.0f, 150.0f);
    s.preset(preset);
    const int frames = int(std::lround(seconds * float(fps)));
    for (int i = 0; i < frames; ++i) {
        poseChaseCamera(s, float(i + 1) / float(fps));
        s.run(1, 1.0f / float(fps));
    }
    s.shot("clouds_" + std::to_string(int(preset)) + "_" + std::to_string(fps) + "fps");
    return s.pixels();
}

// The clouds a second and a half into a drive look the same at 10 frames a second as at 60: the
// temporal blend has converged at both, so the slow device shows neither the march's slices nor
// noise blotches, nor clouds trailing behind the turning camera. (With the history weighed per
// frame and taken from the nearest pixel, the 10 frames a second differ by a mean of 4.5 to 7
// and a 95th percentile of 15 to 25.)
TEST(CloudsFrameRate, TenFramesASecondShowTheSameCloudsAsSixty) {
    const ivec2 size{160, 96};
    struct Case {
        Presets preset;
        float resolutionScale;
    };
    for (Case c : {Case{Presets::Sparse, 0.25f}, Case{Presets::Cloudy, 0.5f}, Case{Presets::Stormy, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << "preset " << int(c.preset) << ", scale " << c.resolutionScale);
        const Pixels slow = cloudsAfter(1.5f, 10, c.preset, c.resolutionScale, size);
        const Pixels fast = cloudsAfter(1.5f, 60, c.preset, c.resolutionScale, size);
        const LumaDifference d = skyDifference(slow, fast, size);
        EXPECT_LT(d.mean, 3.5f);
        EXPECT_LT(d.p95, 12.0f);
    }
}

}  // namespace
}  // namespace Korvath::test
