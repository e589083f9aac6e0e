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

    int triangleCount() const { return static_cast<int>(corners_.size() / 3); }
    const ColumnGrid& grid() const { return grid_; }

  private:
    ColumnGrid grid_;
    std::vector<btVector3> corners_;        // three a triangle
    std::vector<btVector3> normals_;        // (b - a) x (c - a), not normalised
    std::vector<btScalar> planes_;          // a . normal
    std::vector<std::uint32_t> cellStart_;  // cellCount + 1 offsets into cellTriangles_
    std::vector<std::uint32_t> cellTriangles_;
    std::vector<btScalar> cellLow_, cellHigh_;  // each cell's triangles' span across the plane
};

}  // namespace engine
