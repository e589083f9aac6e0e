/*
 * Checks that parallelFor covers an index range exactly once and that an exception from one range
 * reaches the caller only when the rest are done.
 */
#include "engine/core/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(ParallelFor, EveryIndexRunsOnceWhateverTheCountAndGrain) {
    struct Case {
        int count, grain;
    };
    // The cases cover no work at all, a grain larger than the count, a remainder (1001 is 62
    // ranges of 16 and 9 left over) and a grain of 0, which must still cover all 64. The counters
    // are atomic because ranges may run on different threads.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{7, 100}, Case{1000, 1}, Case{1001, 16}, Case{64, 0}}) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.count));
        parallelFor(c.count, c.grain, [&](int begin, int end) {
            ASSERT_LE(0, begin);
            ASSERT_LE(begin, end);
            ASSERT_LE(end, c.count);
            for (int i = begin; i < end; ++i)
                runs[static_cast<std::size_t>(i)]++;
        });
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(runs[static_cast<std::size_t>(i)], 1) << c.count << "/" << c.grain << " index " << i;
    }
}

TEST(ParallelFor, AFailingRangeIsRethrownAfterTheOthersFinish) {
    std::atomic<int> done{0}, failed{0};
    EXPECT_THROW(parallelFor(4096, 1,
                             [&](int begin, int end) {
                                 // Only one range starts at 0. Its length is up to parallelFor, so
                                 // it is recorded before the throw and added to the finished ones
                                 // below.
                                 if (begin == 0) {
                                     failed = end - begin;
                                     throw std::runtime_error("first range");
                                 }
                                 done += end - begin;
                             }),
                 std::runtime_error);
    // Every other range ran to its end before the call returned.
    EXPECT_EQ(done.load() + failed.load(), 4096);
}

}  // namespace
}  // namespace engine
