/*
 * Gathers coloured segments in one static list while drawing is on and ignores requests while it
 * is off; a sphere becomes 36 segments, 12 for each of three rings.
 */
#include "race/debug_lines.h"

#include <cmath>

namespace Korvath {

void DebugLines::setEnabled(bool on) {
    enabled_ = on;
    if (!on) segments_.clear();
}

void DebugLines::line(const engine::vec3& from, const engine::vec3& to, const engine::Colour& colour) {
    if (!enabled_) return;
    segments_.push_back({from, to, colour});
}

void DebugLines::sphere(const engine::vec3& centre, float radius, const engine::Colour& colour) {
    if (!enabled_) return;
    constexpr int kSides = 12;
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < kSides; ++i) {
            float a0 = 2.0f * engine::kPi * float(i) / kSides;
            float a1 = 2.0f * engine::kPi * float(i + 1) / kSides;
            // The ring leaves the coordinate numbered axis at 0: axis 0 gives a circle in the y-z
            // plane, axis 2 one in x-y.
            auto ring = [&](float a) {
                engine::vec3 p(0.0f);
                p[(axis + 1) % 3] = std::cos(a) * radius;
                p[(axis + 2) % 3] = std::sin(a) * radius;
                return centre + p;
            };
            segments_.push_back({ring(a0), ring(a1), colour});
        }
    }
}

}  // namespace Korvath
