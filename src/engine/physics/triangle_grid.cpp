#include "engine/physics/triangle_grid.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

/// Mean cells a triangle is filed in at most; bounds the grid's memory for meshes of large
/// triangles.
constexpr std::int64_t kCellsPerTriangle = 8;
constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;

/// The crossing of the segment from..to with the triangle a, b, c, whose unnormalised normal is
/// (b - a) x (c - a) and plane a . n, as a fraction of the segment, when nearer than `best`. The point may
/// lie outside the edges by a ten-thousandth of the triangle's size, so a ray down a shared edge finds one of
/// its two triangles. Writes the ray-facing unit normal.
bool crossTriangle(const btVector3& a, const btVector3& b, const btVector3& c, btVector3 n, btScalar plane,
                   const btVector3& from, const btVector3& to, btScalar best, btScalar& fraction,
                   btVector3& normal) {
    btScalar fromSide = n.dot(from);
    fromSide -= plane;
    btScalar toSide = n.dot(to);
    toSide -= plane;
    if (fromSide * toSide >= btScalar(0)) return false;  // both ends on one side
    const btScalar t = fromSide / (fromSide - toSide);
    if (!(t < best)) return false;
    const btScalar tolerance = n.length2() * btScalar(-0.0001);
    btVector3 p;
    p.setInterpolate3(from, to, t);
    const btVector3 ap = a - p, bp = b - p;
    if (!(ap.cross(bp).dot(n) >= tolerance)) return false;
    const btVector3 cp = c - p;
    if (!(bp.cross(cp).dot(n) >= tolerance)) return false;
    if (!(cp.cross(ap).dot(n) >= tolerance)) return false;
    n.normalize();
    normal = fromSide <= btScalar(0) ? -n : n;
    fraction = t;
    return true;
}

/// Whether the triangle's shadow on the grid's plane may touch the rectangle lo..hi (u, v): the
/// separating-axis test on the rectangle's axes and the triangle's three edges.
bool touchesRectangle(const btVector3* t, int u, int v, btScalar loU, btScalar loV, btScalar hiU,
                      btScalar hiV) {
    for (int e = 0; e < 3; ++e) {
        const btVector3& p = t[e];
        const btVector3& q = t[(e + 1) % 3];
        const btVector3& r = t[(e + 2) % 3];
        const btScalar nu = -(q[v] - p[v]), nv = q[u] - p[u];  // the edge's normal in the plane
        const btScalar side = nu * (r[u] - p[u]) + nv * (r[v] - p[v]);
        if (side == 0) continue;  // a sliver seen edge on: no separation claimed
        // The rectangle's corner farthest towards the triangle's side of the edge.
        const btScalar cu = (nu * side > 0) ? hiU : loU, cv = (nv * side > 0) ? hiV : loV;
        if ((nu * (cu - p[u]) + nv * (cv - p[v])) * side < 0) return false;
    }
    return true;
}

}  // namespace

void TriangleGrid::build(std::span<const float> positions, std::span<const int> triangles) {
    const std::size_t count = triangles.size() / 3;
    const std::size_t vertexCount = positions.size() / 3;
    corners_.clear();
    corners_.reserve(count * 3);
    const auto valid = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < vertexCount; };
    for (std::size_t i = 0; i < count; ++i) {
        const int* t = &triangles[i * 3];
        for (int j = 0; j < 3; ++j) {
            // A broken index makes the triangle a point, never hit.
            const int k = valid(t[0]) && valid(t[1]) && valid(t[2]) ? t[j] : -1;
            const float* p = k >= 0 ? &positions[static_cast<std::size_t>(k) * 3] : nullptr;
            corners_.push_back(p ? btVector3(p[0], p[1], p[2]) : btVector3(0, 0, 0));
        }
    }
    normals_.resize(count);
    planes_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const btVector3* t = &corners_[i * 3];
        normals_[i] = (t[1] - t[0]).cross(t[2] - t[0]);
        planes_[i] = t[0].dot(normals_[i]);
    }
    grid_ = {};
    cellStart_.clear();
    cellTriangles_.clear();
    cellLow_.clear();
    cellHigh_.clear();
    if (count == 0) return;

    btVector3 lo = corners_[0], hi = corners_[0];
    for (const btVector3& p : corners_) {
        lo.setMin(p);
        hi.setMax(p);
    }
    const btVector3 extent = hi - lo;
    const int w = extent.minAxis();
    const int u = w == 0 ? 1 : 0, v = w == 2 ? 1 : 2;
    btScalar footprint = 0;  // summed squared triangle sizes across the grid's plane
    for (std::size_t i = 0; i < count; ++i) {
        const btVector3* t = &corners_[i * 3];
        const btScalar su = std::max({t[0][u], t[1][u], t[2][u]}) - std::min({t[0][u], t[1][u], t[2][u]});
        const btScalar sv = std::max({t[0][v], t[1][v], t[2][v]}) - std::min({t[0][v], t[1][v], t[2][v]});
        footprint += std::max(su, sv) * std::max(su, sv);
    }
    // Cells of about half a mean triangle: a cell then holds two or three triangles.
    const btScalar area = std::max(extent[u], btScalar(1e-3)) * std::max(extent[v], btScalar(1e-3));
    const btScalar mean = std::max(footprint / btScalar(count), btScalar(1e-6));
    const std::int64_t cells =
        std::min<std::int64_t>({static_cast<std::int64_t>(4 * area / mean) + 1,
                                kCellsPerTriangle * static_cast<std::int64_t>(count), kMaxCells});
    grid_.cover(lo, hi, u, v, cells);

    // Two passes: count each cell's triangles, then file them. A triangle goes in each cell its
    // shadow touches, with a margin of a hundredth of a cell.
    const btScalar margin = grid_.cellSize * btScalar(0.01);
    const auto eachCell = [&](std::size_t i, auto&& f) {
        const btVector3* t = &corners_[i * 3];
        const int u0 = grid_.columnU(std::min({t[0][u], t[1][u], t[2][u]}) - margin);
        const int u1 = grid_.columnU(std::max({t[0][u], t[1][u], t[2][u]}) + margin);
        const int v0 = grid_.columnV(std::min({t[0][v], t[1][v], t[2][v]}) - margin);
        const int v1 = grid_.columnV(std::max({t[0][v], t[1][v], t[2][v]}) + margin);
        for (int cv = v0; cv <= v1; ++cv)
            for (int cu = u0; cu <= u1; ++cu) {
                const btScalar loU = grid_.originU + btScalar(cu) * grid_.cellSize - margin;
                const btScalar loV = grid_.originV + btScalar(cv) * grid_.cellSize - margin;
                const btScalar size = grid_.cellSize + 2 * margin;
                if (u0 == u1 && v0 == v1) {
                    f(grid_.cell(cu, cv));
                } else if (touchesRectangle(t, u, v, loU, loV, loU + size, loV + size)) {
                    f(grid_.cell(cu, cv));
                }
            }
    };
    const std::size_t cellCount = static_cast<std::size_t>(grid_.cellCount());
    cellStart_.assign(cellCount + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        eachCell(i, [&](int c) { ++cellStart_[static_cast<std::size_t>(c) + 1]; });
    for (std::size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cellTriangles_.resize(cellStart_.back());
    // The height (across the plane) each cell's triangles span, widened by the edges' tolerance.
    cellLow_.assign(cellCount, BT_LARGE_FLOAT);
    cellHigh_.assign(cellCount, -BT_LARGE_FLOAT);
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const btVector3* t = &corners_[i * 3];
        const btScalar low = std::min({t[0][w], t[1][w], t[2][w]}),
                       high = std::max({t[0][w], t[1][w], t[2][w]});
        const btScalar slack = btScalar(1e-3) * (high - low + grid_.cellSize) + btScalar(1e-3);
        eachCell(i, [&](int c) {
            const auto k = static_cast<std::size_t>(c);
            cellTriangles_[fill[k]++] = static_cast<std::uint32_t>(i);
            cellLow_[k] = std::min(cellLow_[k], low - slack);
            cellHigh_[k] = std::max(cellHigh_[k], high + slack);
        });
    }
}

bool TriangleGrid::raycast(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal,
                           int& triangle) const {
    bool found = false;
    const int w = 3 - grid_.axisU - grid_.axisV;
    const btScalar w0 = from[w], dw = to[w] - from[w];
    grid_.walk(from, to, fraction, [&](int cell, btScalar enter, btScalar exit) {
        const auto c = static_cast<std::size_t>(cell);
        if (cellStart_[c] == cellStart_[c + 1]) return;
        // The ray's height over the column, a little wider than the walk's rounding.
        const btScalar a = w0 + dw * (enter - btScalar(1e-4));
        const btScalar b = w0 + dw * (std::min(exit, fraction) + btScalar(1e-4));
        if (std::max(a, b) < cellLow_[c] || std::min(a, b) > cellHigh_[c]) return;
        for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
            const std::uint32_t i = cellTriangles_[k];
            const btVector3* t = &corners_[std::size_t{i} * 3];
            const btVector3& n = normals_[i];
            if (crossTriangle(t[0], t[1], t[2], n, planes_[i], from, to, fraction, fraction, normal)) {
                triangle = static_cast<int>(i);
                found = true;
            }
        }
    });
    return found;
}

}  // namespace engine
