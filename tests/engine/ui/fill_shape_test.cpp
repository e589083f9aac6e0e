/*
 * Checks the polygon that computeFill makes for a partly filled image: its vertices, their texture
 * coordinates and its area. Linear fills must give a four-cornered box, and radial fills a fan
 * that starts at the centre and gains a vertex for each corner the sweep passes. Expected shapes
 * are written out by hand, with y pointing up.
 */
#include "engine/ui/fill_shape.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

// Only the first count entries of positions belong to the shape.
std::vector<vec2> positionsOf(const FillShape& s) {
    return {s.positions.begin(), s.positions.begin() + s.count};
}

void expectPoints(const std::vector<vec2>& actual, const std::vector<vec2>& expected) {
    // A size mismatch returns from this helper at once, so the loop never indexes past the shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, kEps) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, kEps) << "vertex " << i;
    }
}

TEST(FillShape, LinearFillsCoverTheAmountFromTheirOrigin) {
    const UiBox rect{{10, 20}, {110, 70}};
    const UiBox uv{{0, 0}, {1, 1}};
    struct Case {
        FillMethod method;
        int origin;
        UiBox shown, shownUv;
    };
    // The box is 100 by 50, so 0.3 shows 30 across or 15 up. From the right that starts at 110 -
    // 30 = 80, from the top at 70 - 15 = 55, and the texture is cut by the same share.
    const Case cases[] = {
        {FillMethod::Horizontal, int(FillOrigin::Left), {{10, 20}, {40, 70}}, {{0, 0}, {0.3f, 1}}},
        {FillMethod::Horizontal, int(FillOrigin::Right), {{80, 20}, {110, 70}}, {{0.7f, 0}, {1, 1}}},
        {FillMethod::Vertical, int(FillOrigin::Bottom), {{10, 20}, {110, 35}}, {{0, 0}, {1, 0.3f}}},
        {FillMethod::Vertical, int(FillOrigin::Top), {{10, 55}, {110, 70}}, {{0, 0.7f}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin);
        const FillShape s = computeFill(rect, uv, {c.method, c.origin, true, 0.3f});
        const UiBox& b = c.shown;
        // Vertices run bottom-left, top-left, top-right, bottom-right. Entries 0 and 2 are
        // therefore opposite corners, enough to check the texture box below.
        expectPoints(positionsOf(s), {b.min, {b.min.x, b.max.y}, b.max, {b.max.x, b.min.y}});
        EXPECT_NEAR(s.uvs[0].x, c.shownUv.min.x, kEps);
        EXPECT_NEAR(s.uvs[2].x, c.shownUv.max.x, kEps);
        EXPECT_NEAR(s.uvs[0].y, c.shownUv.min.y, kEps);
        EXPECT_NEAR(s.uvs[2].y, c.shownUv.max.y, kEps);
    }
}

TEST(FillShape, RadialQuarterTurnsPassTheRightCorner) {
    // Square of side 2 centred on the origin; the fan starts at the centre and the origin's edge.
    const UiBox rect{{-1, -1}, {1, 1}};
    const UiBox uv{{0, 0}, {1, 1}};
    struct Case {
        RadialOrigin origin;
        bool clockwise;
        std::vector<vec2> fan;
    };
    // A quarter turn goes from the middle of one edge to the middle of the next, so each fan has
    // the centre, the start, one corner and the end.
    const Case cases[] = {
        {RadialOrigin::Top, true, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {RadialOrigin::Top, false, {{0, 0}, {0, 1}, {-1, 1}, {-1, 0}}},
        {RadialOrigin::Bottom, true, {{0, 0}, {0, -1}, {-1, -1}, {-1, 0}}},
        {RadialOrigin::Right, true, {{0, 0}, {1, 0}, {1, -1}, {0, -1}}},
        {RadialOrigin::Left, false, {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << int(c.origin) << " clockwise " << c.clockwise);
        const FillShape s = computeFill(rect, uv, {FillMethod::Radial360, int(c.origin), c.clockwise, 0.25f});
        expectPoints(positionsOf(s), c.fan);
        // Positions from -1 to 1 map to 0 to 1: a corner at x = 1 has u = 1, one at x = -1 has u =
        // 0.
        EXPECT_NEAR(s.uvs[2].x, (c.fan[2].x + 1) * 0.5f, kEps);  // uvs follow positions
    }
}

TEST(FillShape, RadialSweepIsUniformInAngleAndFillsTheWholeRectAtOne) {
    const UiBox square{{-1, -1}, {1, 1}};
    const UiBox uv{{0, 0}, {1, 1}};
    // At multiples of an eighth the covered part is exactly that fraction of a square.
    for (int eighths = 1; eighths <= 8; ++eighths) {
        const float amount = static_cast<float>(eighths) / 8.0f;
        const FillShape s =
            computeFill(square, uv, {FillMethod::Radial360, int(RadialOrigin::Top), true, amount});
        // Each eighth is a right triangle with legs of 1, area 0.5, out of the square's 4.
        EXPECT_NEAR(s.area(), 4.0f * amount, 1e-3f) << eighths << " eighths";
    }
    // A tenth of a turn from the top ends where a 36 degree ray leaves the top edge.
    const FillShape tenth =
        computeFill(square, uv, {FillMethod::Radial360, int(RadialOrigin::Top), true, 0.1f});
    expectPoints(positionsOf(tenth), {{0, 0}, {0, 1}, {std::tan(36.0f * kDegToRad), 1}});
    // Three quarters and a bit passes three corners and stays a fan from the centre.
    const FillShape most =
        computeFill(square, uv, {FillMethod::Radial360, int(RadialOrigin::Top), true, 0.8f});
    // 0.8 of a turn is 288 degrees, past the corners at 45, 135 and 225 but short of 315: centre
    // and start, three corners, one end point.
    EXPECT_EQ(most.count, 2 + 3 + 1);
    // A wide image fills in its own proportions: an eighth ends on its top-right corner.
    const UiBox wide{{0, 0}, {200, 100}};
    // The sweep is measured as if the box were square and then stretched. By true angle the corner
    // of this box lies about 63 degrees from the top, not 45.
    const FillShape eighth =
        computeFill(wide, uv, {FillMethod::Radial360, int(RadialOrigin::Top), true, 0.125f});
    expectPoints(positionsOf(eighth), {{100, 50}, {100, 100}, {200, 100}});
}

// Amounts of zero or less give no vertices at all, and amounts above 1 stop at the full 4 by 2
// box, area 8.
TEST(FillShape, AmountIsClampedAtBothEnds) {
    const UiBox rect{{0, 0}, {4, 2}};
    const UiBox uv{{0, 0}, {1, 1}};
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        EXPECT_EQ(computeFill(rect, uv, {m, 0, true, 0.0f}).count, 0);
        EXPECT_EQ(computeFill(rect, uv, {m, 0, true, -0.5f}).count, 0);
        EXPECT_NEAR(computeFill(rect, uv, {m, 0, true, 1.0f}).area(), 8.0f, kEps);
        EXPECT_NEAR(computeFill(rect, uv, {m, 0, true, 1.7f}).area(), 8.0f, kEps);
    }
}

}  // namespace
}  // namespace engine
