#pragma once

#include "engine/physics/column_grid.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// The triangles of a static mesh filed in a grid of columns over the mesh's two widest axes, so
/// that a ray tests only the triangles of the columns it crosses: a wheel's short ray down meets
/// one column of a whole track's road instead of a walk of its tree. Built once when the mesh's
/// collider is made; positions are in the collider's own frame, metres.
class TriangleGrid {
  public:
    /// `positions` holds x, y, z a vertex; `triangles` three vertex indices a triangle.
    void build(std::span<const float> positions, std::span<const int> triangles);

    /// The nearest crossing of the segment from..to nearer than `fraction` (of the segment), with
    /// the same edge tolerance and normal as the physics library's own triangle-mesh rays, so both
    /// find the same hit. On a hit, lowers `fraction` and gives the unit normal facing the ray and
    /// the triangle's index.
    bool raycast(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal,
                 int& triangle) const;

    int triangleCount() const { return static_cast<int>(triangles_.size()); }
    const ColumnGrid& grid() const { return grid_; }

  private:
    /// One cache line a triangle.
    struct alignas(64) Triangle {
        btVector3 corner[3];
        btVector3 normal;  // (b - a) x (c - a), not normalised; w holds the plane, a . normal
    };
    struct Cell {
        std::uint32_t first = 0, count = 0;                     // in cellTriangles_
        btScalar low = BT_LARGE_FLOAT, high = -BT_LARGE_FLOAT;  // the triangles' span across the plane
    };

    ColumnGrid grid_;
    std::vector<Triangle> triangles_;
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> cellTriangles_;
};

}  // namespace engine
