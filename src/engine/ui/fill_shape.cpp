#include "engine/ui/fill_shape.h"

namespace engine {

namespace {

void push(FillShape& s, vec2 normalised, const UiBox& rect, const UiBox& uv) {
    s.positions[static_cast<std::size_t>(s.count)] = rect.at(normalised);
    s.uvs[static_cast<std::size_t>(s.count)] = uv.at(normalised);
    ++s.count;
}

/// Quad over the normalised range lo..hi, corners bottom-left, top-left, top-right, bottom-right.
void pushBox(FillShape& s, vec2 lo, vec2 hi, const UiBox& rect, const UiBox& uv) {
    push(s, lo, rect, uv);
    push(s, {lo.x, hi.y}, rect, uv);
    push(s, hi, rect, uv);
    push(s, {hi.x, lo.y}, rect, uv);
}

/// Point where a ray from the centre of the unit square at `angle` (radians, counter-clockwise
/// from +x) leaves it, in 0..1 coordinates. The sweep is uniform in angle in normalised space, so
/// a non-square image fills the same way as a square one stretched.
vec2 squareEdge(float angle) {
    vec2 d(std::cos(angle), std::sin(angle));
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return vec2(0.5f) + d / m * 0.5f;
}

void radialFill(FillShape& s, const UiBox& rect, const UiBox& uv, const FillSettings& f, float amount) {
    // Start direction of each origin: bottom, right, top, left.
    static constexpr float kStart[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = kStart[std::clamp(f.origin, 0, 3)];
    const float sweep = amount * 2.0f * kPi;
    const float sign = f.clockwise ? -1.0f : 1.0f;  // +y up: clockwise turns toward negative angles

    push(s, vec2(0.5f), rect, uv);
    push(s, squareEdge(start), rect, uv);
    // Corners sit at odd multiples of 45 degrees; add each one the sweep passes.
    const float quarter = 0.5f * kPi;
    float rel = 0.0f;  // angle swept from the start to the next corner
    {
        // Offset from the start to the first corner in the sweep direction.
        float a = sign > 0 ? start : -start;
        float next = (std::floor((a - 0.25f * kPi) / quarter) + 1.0f) * quarter + 0.25f * kPi;
        rel = next - a;
    }
    for (; rel < sweep - 1e-6f; rel += quarter)
        push(s, squareEdge(start + sign * rel), rect, uv);
    push(s, squareEdge(start + sign * sweep), rect, uv);
}

}  // namespace

float FillShape::area() const {
    float twice = 0.0f;
    for (int i = 0; i < count; ++i) {
        const vec2 a = positions[static_cast<std::size_t>(i)];
        const vec2 b = positions[static_cast<std::size_t>((i + 1) % count)];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

FillShape computeFill(const UiBox& rect, const UiBox& uv, const FillSettings& f) {
    FillShape s;
    const float amount = clamp01(f.amount);
    if (amount <= 0.0f) return s;
    switch (f.method) {
        case FillMethod::Horizontal:
            if (f.origin == static_cast<int>(FillOrigin::Right))
                pushBox(s, {1.0f - amount, 0.0f}, {1.0f, 1.0f}, rect, uv);
            else
                pushBox(s, {0.0f, 0.0f}, {amount, 1.0f}, rect, uv);
            break;
        case FillMethod::Vertical:
            if (f.origin == static_cast<int>(FillOrigin::Top))
                pushBox(s, {0.0f, 1.0f - amount}, {1.0f, 1.0f}, rect, uv);
            else
                pushBox(s, {0.0f, 0.0f}, {1.0f, amount}, rect, uv);
            break;
        case FillMethod::Radial360:
            if (amount >= 1.0f)
                pushBox(s, vec2(0.0f), vec2(1.0f), rect, uv);
            else
                radialFill(s, rect, uv, f, amount);
            break;
    }
    return s;
}

}  // namespace engine
