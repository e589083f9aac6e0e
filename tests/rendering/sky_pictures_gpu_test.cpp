// Renders the sky at a few times of day to PNG files for a person to look at (not checked in).
// Run with KORVATH_SKY_PICTURES=<folder> set; skipped otherwise.
#include "sky_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/host/png_capture.h"

namespace Korvath {
namespace {

std::uint8_t encode(float linear) {
    // Exposure then a filmic-ish curve, then sRGB: enough to judge the sky by eye.
    float x = linear;
    float mapped = x * (2.51f * x + 0.03f) / (x * (2.43f * x + 0.59f) + 0.14f);
    float g = engine::linearToGamma(std::clamp(mapped, 0.0f, 1.0f));
    return static_cast<std::uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255.0f));
}

void save(test::SkyScene& s, const std::string& file, float exposure) {
    auto px = s.pixels();
    // Exposure from the picture's mean (a fixed key for the whole picture, like a camera's meter).
    double sum = 0;
    bool finite = true;
    for (const auto& p : px) {
        sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        finite = finite && std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b);
    }
    EXPECT_TRUE(finite) << file;
    double mean = sum / double(px.size());
    std::printf("%s: mean luminance %.4g\n", file.c_str(), mean);
    exposure *= float(0.25 / std::max(mean, 1e-9));
    int w = s.target->width(), h = s.target->height();
    std::vector<std::uint8_t> rgba(std::size_t(w * h * 4), 255);
    for (std::size_t i = 0; i < px.size(); ++i)
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + std::size_t(c)] = encode(px[i][c] * exposure);
    engine::writePng(file, {w, h}, rgba, engine::RowOrder::BottomFirst);
}

TEST(SkyPictures, TimesOfDay) {
    const char* folder = std::getenv("KORVATH_SKY_PICTURES");
    if (!folder) GTEST_SKIP() << "set KORVATH_SKY_PICTURES to a folder to write the pictures";
    std::filesystem::create_directories(folder);
    struct Shot {
        const char* name;
        float sunElevation;
        float height;
        float pitch;
        bool fog;
        bool cameraSpace;
        float exposure;
    };
    for (const Shot& shot :
         {Shot{"noon", 60, 2, -10, false, false, 1.0f}, Shot{"sunset", 3, 2, -5, false, false, 1.0f},
          Shot{"twilight", -4, 2, -5, false, false, 1.0f}, Shot{"fog", 25, 2, 0, true, false, 1.0f},
          Shot{"high", 30, 10000, 15, false, false, 1.0f},
          Shot{"noon_camera_space", 60, 2, -10, false, true, 1.0f}}) {
        test::SkyScene s({384, 216});
        s.visual.renderingSpace.value = shot.cameraSpace ? VisualEnvironment::RenderingSpace::Camera
                                                         : VisualEnvironment::RenderingSpace::World;
        s.fog.enabled.value = shot.fog;
        s.fog.maximumHeight.value = 200.0f;
        s.fog.meanFreePath.value = 300.0f;
        // Sky-coloured fog takes the sky's own colour in each direction, which hides it over a
        // skybox alone; a constant colour shows the layer.
        s.fog.colorMode.value = Fog::FogColorMode::ConstantColor;
        s.fog.color.value = engine::Colour{0.35f, 0.37f, 0.4f, 1.0f};
        s.setSun(shot.sunElevation, 0.0f);
        s.place({0, shot.height, 0}, {shot.pitch, 0, 0});
        s.render();  // the first frame installs the sky; the environment cube follows from the second
        s.render();
        save(s, std::string(folder) + "/" + shot.name + ".png", shot.exposure);
    }
}

}  // namespace
}  // namespace Korvath
