#pragma once

#include <vector>

#include "content/geometry/car_shape.h"

namespace content {

/// The lofted outer skin of a car as rings of profile points, before it becomes a mesh. Other
/// parts ask it where the surface is so they sit on the body.
struct CarHull {
    static constexpr int kLowerSegments = 22;  // bottom centre to belt, per side
    static constexpr int kUpperSegments = 12;  // belt to roof centre, per side
    static constexpr int kHalf = kLowerSegments + kUpperSegments;
    static constexpr int kRingPoints = 2 * kHalf;

    /// Ring points go from the bottom centre (0) up the right side (+x) to the roof centre
    /// (kHalf) and down the left side; (x, y) in metres.
    std::vector<std::vector<vec2>> rings;
    std::vector<float> z;              // of each ring, ascending
    std::vector<CarSection> sections;  // interpolated section of each ring, before shaping

    /// Interpolated section at any z within the body.
    CarSection sectionAt(float z) const;
    /// z where a line along z at (x, y) first meets the skin, from the front or the rear,
    /// interpolated between rings so that fittings follow the curve; the body's end when it misses.
    float frontSurfaceZ(float x, float y) const;
    float rearSurfaceZ(float x, float y) const;
    /// Largest x of the skin at height y in the ring nearest z.
    float sideX(float z, float y) const;
    /// Height of the centre line of the upper surface (roof, bonnet, deck) at z.
    float topY(float z) const;
    /// Height of the upper surface at z, x metres out from the centre line, in the ring nearest
    /// z; the belt's height where x is past the greenhouse.
    float upperY(float z, float x) const;
    std::size_t nearestRing(float z) const;
    /// Unit normal of ring `ring` at point j in the ring's plane, pointing out of the body.
    vec2 outward(std::size_t ring, int j) const;
    /// Ring point j moved `inset` metres into the body, as a point in car space.
    vec3 inside(std::size_t ring, int j, float inset) const;
};

CarHull buildCarHull(const CarShape& shape);

}  // namespace content
