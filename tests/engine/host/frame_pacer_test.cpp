#include "engine/host/frame_pacer.h"
#include "engine/host/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

/// Runs frames on a manual clock, each doing `work[i]` seconds of work, and returns the gaps
/// between consecutive frame starts.
std::vector<double> frameGaps(int targetFrameRate, const std::vector<double>& work) {
    ManualClock clock(100.0);
    FramePacer pacer;
    std::vector<double> gaps;
    for (double seconds : work) {
        double start = clock.now();
        clock.advance(seconds);
        pacer.wait(clock, start, targetFrameRate);
        gaps.push_back(clock.now() - start);
    }
    return gaps;
}

void expectGaps(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "frame " << i;
}

TEST(FramePacer, CappedFramesStartOnePeriodApart) {
    struct Case {
        int rate;
        double period;
    };
    for (Case c : {Case{60, 1.0 / 60}, Case{30, 1.0 / 30}}) {
        SCOPED_TRACE(c.rate);
        // Light and heavy frames alike, as long as they fit in the period.
        std::vector<double> work = {0.001, 0.010, c.period * 0.9, 0.0, 0.005};
        expectGaps(frameGaps(c.rate, work), {c.period, c.period, c.period, c.period, c.period});
    }
}

TEST(FramePacer, UncappedFramesStartAsSoonAsTheWorkEnds) {
    for (int rate : {0, -1}) {
        SCOPED_TRACE(rate);
        expectGaps(frameGaps(rate, {0.004, 0.0, 0.1}), {0.004, 0.0, 0.1});
    }
}

TEST(FramePacer, ALateFrameKeepsTheGridAndAnOverrunRestartsIt) {
    const double period = 1.0 / 60;
    // Frame 2 runs half a period long: frame 3 starts at once and frame 4 is back on the grid.
    // Frame 5 overruns by three periods: the loop does not race to make up the lost frames.
    auto gaps = frameGaps(60, {0.0, 0.0, period * 1.5, 0.0, period * 4, 0.0, 0.0});
    expectGaps(gaps, {period, period, period * 1.5, period * 0.5, period * 4, period, period});
}

TEST(FramePacer, ChangingTheRateLaysANewGrid) {
    ManualClock clock;
    FramePacer pacer;
    pacer.wait(clock, clock.now(), 60);
    double start = clock.now();
    clock.advance(0.01);
    pacer.wait(clock, start, 30);
    EXPECT_NEAR(clock.now() - start, 1.0 / 30, 1e-9);
}

TEST(SleepThenSpin, SleepsUpToTheSpinMarginOnly) {
    struct Case {
        double now, deadline, spin, sleep;
    };
    for (Case c : {Case{0.0, 0.016, 0.002, 0.014}, Case{0.0, 0.001, 0.002, 0.0}, Case{1.0, 0.5, 0.002, 0.0},
                   Case{0.0, 0.016, 0.0, 0.016}}) {
        EXPECT_DOUBLE_EQ(sleepSecondsBefore(c.now, c.deadline, c.spin), c.sleep)
            << c.now << " to " << c.deadline;
    }
}

TEST(SteadyClock, WaitingReturnsNoEarlierThanTheDeadline) {
    SteadyClock clock;
    double deadline = clock.now() + 0.003;
    clock.waitUntil(deadline);
    EXPECT_GE(clock.now(), deadline);
}

}  // namespace
}  // namespace engine
