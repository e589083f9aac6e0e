#pragma once

#include "engine/gpu/property_id.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace engine {

/// Running totals of what the device has been asked to draw.
struct DrawTally {
    int drawCalls = 0;
    std::int64_t triangles = 0;  // triangles submitted, every instance counted
};

/// Wall time, draw calls and triangles of each profiling label, for finding where a frame's time goes. The
/// device finishes the GPU at every label's start and end, so the times are the passes' own, but
/// the serialising costs the overlap between passes: measure with it, never ship with it on.
class PassTimer {
  public:
    struct Entry {
        PropertyId label;
        double milliseconds = 0;      // inclusive of nested labels
        double selfMilliseconds = 0;  // nested labels' time taken off
        int drawCalls = 0;            // inclusive
        std::int64_t triangles = 0;   // inclusive
        int samples = 0;              // times the label was opened
    };

    /// Called by the device with the GPU finished and its running totals.
    void begin(PropertyId label, const DrawTally& tally);
    void end(PropertyId label, const DrawTally& tally);
    /// Totals since the last reset, in the order the labels were first seen.
    const std::vector<Entry>& entries() const { return entries_; }
    void reset();

  private:
    using Clock = std::chrono::steady_clock;
    struct Open {
        std::size_t entry;
        Clock::time_point start;
        DrawTally tally;
        double childMilliseconds;
    };
    std::size_t entryFor(PropertyId label);
    std::vector<Entry> entries_;
    std::vector<Open> open_;
};

}  // namespace engine
