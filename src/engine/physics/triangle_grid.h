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
    /// find the same hit (to the bit where the library rounds each operation on its own). On a hit, lowers
    /// `fraction` and gives the unit normal facing the ray and the triangle's index.
    bool raycast(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal,
                 int& triangle) const;

    /// Calls visit(index, corners) once for each triangle whose bounds overlap the box lo..hi, in
    /// the order of the columns the box covers. Main thread only: it marks what it visited.
    template <typename Visit>
    void forEachOverlapping(const btVector3& lo, const btVector3& hi, Visit&& visit) const;

    /// Whether any triangle's bounds overlap the box lo..hi: the test forEachOverlapping makes.
    bool anyOverlapping(const btVector3& lo, const btVector3& hi) const;

    int triangleCount() const { return static_cast<int>(triangles_.size()); }
    /// The corners of the box round every triangle; both zero for an empty mesh.
    const btVector3& lowCorner() const { return low_; }
    const btVector3& highCorner() const { return high_; }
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

    /// The walk that last visited each triangle, so that one in several columns is visited once.
    std::uint32_t nextVisit() const;
    /// Offers visit(index, corners) each triangle whose bounds overlap lo..hi, each once when
    /// `once`, until visit returns true; returns whether it did.
    template <typename Visit>
    bool walkOverlapping(const btVector3& lo, const btVector3& hi, bool once, Visit&& visit) const;

    ColumnGrid grid_;
    btVector3 low_{0, 0, 0}, high_{0, 0, 0};
    std::vector<Triangle> triangles_;
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> cellTriangles_;
    mutable std::vector<std::uint32_t> visited_;
    mutable std::uint32_t visit_ = 0;
};

template <typename Visit>
void TriangleGrid::forEachOverlapping(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
    walkOverlapping(lo, hi, true, [&visit](int index, const btVector3* corners) {
        visit(index, corners);
        return false;
    });
}

template <typename Visit>
bool TriangleGrid::walkOverlapping(const btVector3& lo, const btVector3& hi, bool once, Visit&& visit) const {
    if (grid_.empty()) return false;
    const int u = grid_.axisU, v = grid_.axisV, w = 3 - u - v;
    const int u0 = grid_.columnU(lo[u]), u1 = grid_.columnU(hi[u]);
    const int v0 = grid_.columnV(lo[v]), v1 = grid_.columnV(hi[v]);
    const std::uint32_t stamp = once ? nextVisit() : 0;
    for (int cv = v0; cv <= v1; ++cv)
        for (int cu = u0; cu <= u1; ++cu) {
            const Cell& c = cells_[static_cast<std::size_t>(grid_.cell(cu, cv))];
            if (c.count == 0 || hi[w] < c.low || lo[w] > c.high) continue;
            for (std::uint32_t k = c.first; k < c.first + c.count; ++k) {
                const std::uint32_t i = cellTriangles_[k];
                if (once) {
                    if (visited_[i] == stamp) continue;
                    visited_[i] = stamp;
                }
                const Triangle& t = triangles_[i];
                btVector3 tlo = t.corner[0], thi = t.corner[0];
                tlo.setMin(t.corner[1]);
                tlo.setMin(t.corner[2]);
                thi.setMax(t.corner[1]);
                thi.setMax(t.corner[2]);
                if (tlo.x() > hi.x() || thi.x() < lo.x() || tlo.y() > hi.y() || thi.y() < lo.y() ||
                    tlo.z() > hi.z() || thi.z() < lo.z())
                    continue;
                if (visit(static_cast<int>(i), t.corner)) return true;
            }
        }
    return false;
}

}  // namespace engine
