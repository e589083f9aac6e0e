#include "engine/render/band_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace engine {
namespace {

TEST(BandLayout, BandsOnlyWhereTheTilesAreTooFewForTheThreads) {
    struct Case {
        ivec2 size;
        int tile, threads;
        int bands;  // 1: drawn as it is
    } cases[] = {
        {{224, 126}, 64, 15, 4},  // eight tiles: fourteen half tiles in an 896 x 32 strip
        {{448, 252}, 64, 15, 1},  // twenty-eight tiles already keep fifteen threads busy
        {{224, 126}, 0, 15, 1},   // a GPU
        {{224, 126}, 64, 1, 1},   // one thread
        {{224, 126}, 64, 0, 1},   // the issuing thread alone
        {{896, 504}, 64, 15, 1},  // a whole screen
        {{2, 2}, 64, 15, 1},      // too few rows to band
    };
    for (const Case& c : cases) {
        const BandLayout l = BandLayout::choose(c.size, c.tile, c.threads);
        EXPECT_EQ(l.active() ? l.bands : 1, c.bands) << c.size.x << "x" << c.size.y;
    }
    const BandLayout l = BandLayout::choose({224, 126}, 64, 15);
    EXPECT_EQ(l.stripSize(), ivec2(896, 32));
}

// Every pixel of the picture has a texel of its own in the strip, found both ways, and each 2 x 2
// block of the picture stays a 2 x 2 block there.
TEST(BandLayout, StripHoldsEveryPixelOnceInWholeBlocks) {
    for (ivec2 size : {ivec2(224, 126), ivec2(95, 31), ivec2(48, 27)}) {
        const BandLayout l = BandLayout::choose(size, 64, 15);
        ASSERT_TRUE(l.active()) << size.x << "x" << size.y;
        EXPECT_EQ(l.bandHeight % 2, 0);
        std::set<std::pair<int, int>> used;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const ivec2 t = l.stripTexel({x, y});
                ASSERT_TRUE(t.x >= 0 && t.y >= 0 && t.x < l.stripSize().x && t.y < l.stripSize().y);
                EXPECT_TRUE(used.insert({t.x, t.y}).second);
                EXPECT_EQ(l.pictureTexel(t), ivec2(x, y));
                if (x % 2 == 0 && y % 2 == 0 && x + 1 < size.x && y + 1 < size.y) {
                    EXPECT_EQ(l.stripTexel({x + 1, y + 1}), t + ivec2(1, 1));
                }
            }
    }
}

}  // namespace
}  // namespace engine
