#pragma once

#include "engine/ui/ui_box.h"

#include <array>
#include <cstdint>

namespace engine {

/// How a filled image shows part of itself.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

/// Where the fill starts. Horizontal: Left or Right; vertical: Bottom or Top; radial: the edge
/// whose middle the sweep starts from.
enum class FillOrigin : std::uint8_t { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class RadialOrigin : std::uint8_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

/// The visible part of a filled image: a polygon drawn as a fan from its first vertex, with
/// matching texture coordinates. Radial fills fan from the centre, so shapes past a half turn
/// still draw correctly.
struct FillShape {
    static constexpr int kMaxVertices = 8;
    std::array<vec2, kMaxVertices> positions{};
    std::array<vec2, kMaxVertices> uvs{};
    int count = 0;

    /// Area of the polygon, for checks.
    float area() const;
};

struct FillSettings {
    FillMethod method = FillMethod::Radial360;
    int origin = 0;  ///< a FillOrigin for linear fills, a RadialOrigin for radial ones
    bool clockwise = true;
    float amount = 1.0f;  ///< 0..1, clamped
};

/// The part of `rect` (with texture region `uv`) that a fill of `settings` shows.
FillShape computeFill(const UiBox& rect, const UiBox& uv, const FillSettings& settings);

}  // namespace engine
