/*
 * Checks each surface picture for visible wrap seams and for enough contrast. A seam is judged
 * against the picture itself: the colour jump across the wrap is compared with the jump between
 * the two middle columns or rows.
 */
#include "content/look/surface_textures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace content {
namespace {

// Mean absolute step between neighbouring texels, across the wrap seam and inside the picture.
void steps(const SurfaceImage& image, bool horizontal, double& seam, double& inside) {
    const int n = image.size;
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(image.rgba[static_cast<std::size_t>((y * n + x) * 4 + c)]);
    };
    // Both totals are sums over n texel pairs and three colour channels, with alpha left out. They
    // cover the same number of pairs, so they compare directly.
    seam = inside = 0.0;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            if (horizontal) {
                seam += std::abs(at(n - 1, i, c) - at(0, i, c));
                inside += std::abs(at(n / 2 - 1, i, c) - at(n / 2, i, c));
            } else {
                seam += std::abs(at(i, n - 1, c) - at(i, 0, c));
                inside += std::abs(at(i, n / 2 - 1, c) - at(i, n / 2, c));
            }
        }
}

TEST(LookTextures, EverySurfacePictureTilesWithoutASeamAndHasDetail) {
    for (int k = 0; k < static_cast<int>(SurfaceKind::Count); ++k) {
        SCOPED_TRACE(k);
        const SurfaceImage& image = surfaceImage(static_cast<SurfaceKind>(k));
        ASSERT_GT(image.size, 0);
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.size * image.size * 4));
        for (bool horizontal : {true, false}) {
            double seam, inside;
            steps(image, horizontal, seam, inside);
            // The added image.size keeps a smooth picture, whose inside total is near zero, from
            // failing on rounding. At size 256 there are 768 differences, so it allows a third of
            // a level for each.
            EXPECT_LT(seam, inside * 1.6 + image.size)
                << (horizontal ? "left-right" : "top-bottom") << " seam";
        }
        int lo = 255, hi = 0;
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            // Only the green channel is measured, as the range between its darkest and brightest
            // texel.
            lo = std::min<int>(lo, image.rgba[i + 1]);
            hi = std::max<int>(hi, image.rgba[i + 1]);
        }
        // The normal map's bumps are gentle by design; albedo pictures must show their detail.
        EXPECT_GT(hi - lo, static_cast<SurfaceKind>(k) == SurfaceKind::AsphaltNormal ? 4 : 12)
            << "a flat picture";
    }
}

}  // namespace
}  // namespace content
