#pragma once

#include "engine/core/colour.h"
#include "engine/core/maths.h"

#include <vector>

namespace Korvath {

/// Development drawings (checkpoint links, a car's line to its next checkpoint, paths). Off by
/// default: components test `enabled()` before adding anything, so a race pays nothing for them.
/// A viewer reads `segments()` once a frame and calls `clear()`.
class DebugLines {
  public:
    struct Segment {
        engine::vec3 from{0.0f};
        engine::vec3 to{0.0f};
        engine::Colour colour = engine::Colour::white();
    };

    static bool enabled() { return enabled_; }
    static void setEnabled(bool on);
    static void line(const engine::vec3& from, const engine::vec3& to, const engine::Colour& colour);
    /// A sphere as three rings of `radius` metres about `centre`.
    static void sphere(const engine::vec3& centre, float radius, const engine::Colour& colour);
    static const std::vector<Segment>& segments() { return segments_; }
    static void clear() { segments_.clear(); }

  private:
    static inline bool enabled_ = false;
    static inline std::vector<Segment> segments_;
};

}  // namespace Korvath
