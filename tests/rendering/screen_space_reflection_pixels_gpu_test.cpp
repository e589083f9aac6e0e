/*
 * Draws a box above a floor with reflections off and on, reads the pixels back and compares them
 * where the box's mirror image falls and beside it. Each parameterised test builds its own scene,
 * lets configure() override the algorithm and thickness mode, then has renderWith() set the flag,
 * draw and read back. The off frame serves as the baseline for the on frame. The last test needs
 * no scene: it only compiles the shader's passes.
 */
#include "engine/host/png_capture.h"
#include "reflection_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Korvath {
namespace {

using namespace engine;
using engine::test::GlTestContext;
using engine::test::pixelAt;
using test::ReflectionScene;
using Algorithm = ScreenSpaceReflection::Algorithm;
using ThicknessMode = ScreenSpaceReflection::ThicknessMode;

// Dereferences the context's device unchecked, so it may run only after a null check, which the
// fixture's SetUp() makes.
Device& device() {
    return *GlTestContext::get().device;
}

struct Frame {
    std::vector<std::uint8_t> pixels;
    // Channels come back as signed ints, so differences such as a.r - b.r below can go negative
    // without wrapping.
    glm::ivec4 at(glm::ivec2 p) const { return pixelAt(pixels, ReflectionScene::kWidth, p.x, p.y); }
};

/// Renders the scene with reflections on or off (the saved option's way: the component's flag).
Frame renderWith(ReflectionScene& s, bool reflections, int frames) {
    s.settings->active = reflections;
    s.render(frames);
    return {device().readPixelsRGBA8(*s.target)};
}

/// Saves a frame when KORVATH_SHOT_DIR names a folder, for looking at.
void saveShot(const Frame& f, const std::string& name) {
    const char* dir = std::getenv("KORVATH_SHOT_DIR");
    if (!dir) return;
    writePng(std::filesystem::path(dir) / (name + ".png"),
             {ReflectionScene::kWidth, ReflectionScene::kHeight}, f.pixels, RowOrder::BottomFirst);
}

struct Mode {
    Algorithm algorithm;
    ThicknessMode thickness;
    // Serves as the test's name suffix and in the shots' file names, so it has to be unique and
    // hold only letters, digits and underscores, as GoogleTest demands.
    const char* name;
};

class ReflectionPixels : public ::testing::TestWithParam<Mode> {
  protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, which would otherwise
    // dereference the null device.
    void SetUp() override { ASSERT_NE(GlTestContext::get().device, nullptr); }
    void configure(ReflectionScene& s) const {
        s.settings->algorithm.overrideWith(GetParam().algorithm);
        s.settings->thicknessMode.overrideWith(GetParam().thickness);
    }
    // The accumulation reads the previous frame; give it a few.
    int frames() const { return GetParam().algorithm == Algorithm::PBRAccumulation ? 3 : 1; }
};

TEST_P(ReflectionPixels, MirrorFloorShowsTheBoxWhereItsMirrorImageFallsAndNothingBesideIt) {
    ReflectionScene s(&device(), true);
    configure(s);
    Frame off = renderWith(s, false, frames());
    Frame on = renderWith(s, true, frames());
    saveShot(off, std::string("mirror_off_") + GetParam().name);
    saveShot(on, std::string("mirror_on_") + GetParam().name);

    glm::ivec2 mirrored = s.mirroredBox(), beside = s.besideMirroredBox();
    ASSERT_LT(mirrored.y, s.pixelOf(vec3(0, 0, 3)).y);  // the image lies on the floor below the box
    EXPECT_LT(off.at(mirrored).r, 25) << "the mirror floor reflects nothing of its own";
    glm::ivec4 reflected = on.at(mirrored);
    EXPECT_GT(reflected.r, 60);
    // Red must lead green clearly, so a grey reflection fails: (100, 50) passes, while (100, 70)
    // does not, as 100 is below 110.
    EXPECT_GT(reflected.r, reflected.g + 40);
    // Above the box's reflected bottom edge (0.3 m under the floor) nothing is reflected either.
    EXPECT_LT(on.at(s.pixelOf(vec3(0, -0.05f, 3.0f))).r, off.at(s.pixelOf(vec3(0, -0.05f, 3.0f))).r + 25);
    EXPECT_LT(on.at(beside).r, 25);
    // Checked both ways: constant thickness has to leave the keyword off as well.
    EXPECT_EQ(s.ssr->material->isKeywordEnabled("_BACKFACE_ENABLED"),
              GetParam().thickness == ThicknessMode::ComputeBackface);
}

TEST_P(ReflectionPixels, RoughFloorKeepsItsOwnColour) {
    ReflectionScene s(&device(), false);
    configure(s);
    Frame off = renderWith(s, false, frames());
    Frame on = renderWith(s, true, frames());
    saveShot(on, std::string("rough_on_") + GetParam().name);
    glm::ivec4 a = off.at(s.mirroredBox()), b = on.at(s.mirroredBox());
    // Without this floor under the brightness, two black frames would pass the comparison below.
    EXPECT_GT(a.r, 30) << "the floor is lit";
    EXPECT_LE(std::abs(a.r - b.r), 4);
    EXPECT_LE(std::abs(a.g - b.g), 4);
}

TEST_P(ReflectionPixels, RenderGraphPathDrawsNoReflections) {
    ReflectionScene s(&device(), true);
    configure(s);
    s.features.useRenderGraph = true;
    Frame on = renderWith(s, true, frames());
    // The same limit that the mirror test sets for a floor reflecting nothing, here with the
    // reflections' flag on.
    EXPECT_LT(on.at(s.mirroredBox()).r, 25);
}

INSTANTIATE_TEST_SUITE_P(
    AlgorithmsAndThickness, ReflectionPixels,
    ::testing::Values(
        Mode{Algorithm::Approximation, ThicknessMode::Constant, "approximation"},
        Mode{Algorithm::Approximation, ThicknessMode::ComputeBackface, "approximation_backface"},
        Mode{Algorithm::PBRAccumulation, ThicknessMode::Constant, "accumulation"},
        Mode{Algorithm::PBRAccumulation, ThicknessMode::ComputeBackface, "accumulation_backface"}),
    [](const ::testing::TestParamInfo<Mode>& mode) { return std::string(mode.param.name); });

TEST(ReflectionShader, EveryPassCompilesPlainAndWithItsKeywords) {
    // A plain TEST has no fixture, so the device is checked here.
    Device* d = GlTestContext::get().device.get();
    ASSERT_NE(d, nullptr);
    // Comes before Shader::find(), which looks the shader up by name.
    registerReflectionShader();
    ShaderPtr shader = Shader::find(ScreenSpaceReflectionOrvel::ssrShaderName);
    KeywordSet all;
    all.enable(PropertyId("_BACKFACE_ENABLED"));
    all.enable(PropertyId("_SSR_APPROX_COLOR_MIPMAPS"));
    // Stops the test when the number of passes changes, so the loop's coverage stays a deliberate
    // choice.
    ASSERT_EQ(shader->passCount(), 5);
    for (int pass = 0; pass < shader->passCount(); ++pass) {
        EXPECT_TRUE(d->warm(*shader, pass, {})) << pass << ": " << d->lastError();
        EXPECT_TRUE(d->warm(*shader, pass, all)) << pass << ": " << d->lastError();
    }
}

}  // namespace
}  // namespace Korvath
