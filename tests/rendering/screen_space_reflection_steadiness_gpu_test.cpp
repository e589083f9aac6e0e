// The mirror floor's reflection of a green wall, read up one column of the floor from where the
// march runs out of steps to where it reaches the wall easily: the image should fade in
// smoothly, without stride-wide flat bands, holes or a hard edge.
#include "reflection_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Korvath {
namespace {

using namespace engine;
using engine::test::GlTestContext;
using engine::test::pixelAt;
using test::ReflectionScene;

Device& device() {
    return *GlTestContext::get().device;
}

/// The green channel up the floor column below the wall's mirror image.
std::vector<int> reflectedColumn(ReflectionScene& s) {
    s.add("Wall", Mesh::cube(4.0f), vec3(0, 2.0f, 8.0f),
          ReflectionScene::lit(Colour(0.2f, 0.8f, 0.2f), 0.0f, 0.3f));
    s.settings->quality.overrideWith(ScreenSpaceReflection::Quality::Custom);
    s.settings->maxStep.overrideWith(32);
    s.render();
    const std::vector<std::uint8_t> pixels = device().readPixelsRGBA8(*s.target);
    const glm::ivec2 wall = s.pixelOf(vec3(1.4f, 0.0f, 6.0f));  // beside the red box
    std::vector<int> column;
    for (int y = 0; y < wall.y; ++y)
        column.push_back(pixelAt(pixels, ReflectionScene::kWidth, wall.x, y).g);
    return column;
}

class ReflectionSteadiness : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(GlTestContext::get().device, nullptr); }
};

TEST_F(ReflectionSteadiness, WallFadesInAtTheEndOfTheMarchWithoutStepsOrHoles) {
    ReflectionScene s(&device(), true);
    const std::vector<int> column = reflectedColumn(s);
    const int full = *std::max_element(column.begin(), column.end());
    ASSERT_GT(full, 150) << "the wall's full reflection";
    // From the first row that shows the wall to the first at full strength.
    auto first = std::find_if(column.begin(), column.end(), [](int g) { return g > 0; });
    auto last = std::find_if(first, column.end(), [&](int g) { return g >= full - 2; });
    ASSERT_GT(last - first, 4) << "a fade of some rows";
    int largestJump = *first;
    int flatRows = 0;
    for (auto it = first + 1; it <= last; ++it) {
        largestJump = std::max(largestJump, std::abs(*it - *(it - 1)));
        if (*it == *(it - 1) && it != last) ++flatRows;
        EXPECT_GT(*it, 0) << "a hole in the fade at row " << (it - column.begin());
    }
    EXPECT_LT(largestJump, full / 3) << "the fade falls in steps";
    EXPECT_EQ(flatRows, 0) << "flat bands of one stride each";
}

TEST_F(ReflectionSteadiness, EdgeFadeEasesTheReflectionOutWhereItsRaysLeaveTheScreen) {
    // Rows lower down reflect the wall higher up, until their rays leave the screen's top.
    ReflectionScene s(&device(), true);
    s.settings->edgeFade.overrideWith(0.2f);
    const std::vector<int> column = reflectedColumn(s);
    auto first = std::find_if(column.begin(), column.end(), [](int g) { return g > 0; });
    ASSERT_NE(first, column.end());
    EXPECT_LT(*first, 20) << "the reflection ends in a hard edge";
}

}  // namespace
}  // namespace Korvath
