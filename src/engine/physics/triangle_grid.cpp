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

/// A triangle's shadow on the grid's plane, with its edges' normals taken once for all the cells
/// its bounds cover.
class Shadow {
  public:
    Shadow(const btVector3* t, int u, int v) {
        for (int e = 0; e < 3; ++e) {
            const btVector3& p = t[e];
            const btVector3& q = t[(e + 1) % 3];
            const btVector3& r = t[(e + 2) % 3];
            Edge& edge = edges_[e];
            edge.pu = p[u];
            edge.pv = p[v];
            edge.nu = -(q[v] - p[v]);  // the edge's normal in the plane
            edge.nv = q[u] - p[u];
            edge.side = edge.nu * (r[u] - p[u]) + edge.nv * (r[v] - p[v]);
        }
    }

    /// Whether the shadow may touch the rectangle lo..hi (u, v): the separating-axis test on the
    /// rectangle's axes and the triangle's three edges.
    bool touches(btScalar loU, btScalar loV, btScalar hiU, btScalar hiV) const {
        for (const Edge& e : edges_) {
            if (e.side == 0) continue;  // a sliver seen edge on: no separation claimed
            // The rectangle's corner farthest towards the triangle's side of the edge.
            const btScalar cu = (e.nu * e.side > 0) ? hiU : loU, cv = (e.nv * e.side > 0) ? hiV : loV;
            if ((e.nu * (cu - e.pu) + e.nv * (cv - e.pv)) * e.side < 0) return false;
        }
        return true;
    }

  private:
    struct Edge {
        btScalar pu, pv, nu, nv, side;
    };
    Edge edges_[3];
};

}  // namespace

void TriangleGrid::build(std::span<const float> positions, std::span<const int> triangles) {
    const std::size_t count = triangles.size() / 3;
    const std::size_t vertexCount = positions.size() / 3;
    triangles_.resize(count);
    const auto valid = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < vertexCount; };
    for (std::size_t i = 0; i < count; ++i) {
        const int* t = &triangles[i * 3];
        Triangle& out = triangles_[i];
        for (int j = 0; j < 3; ++j) {
            // A broken index makes the triangle a point, never hit.
            const int k = valid(t[0]) && valid(t[1]) && valid(t[2]) ? t[j] : -1;
            const float* p = k >= 0 ? &positions[static_cast<std::size_t>(k) * 3] : nullptr;
            out.corner[j] = p ? btVector3(p[0], p[1], p[2]) : btVector3(0, 0, 0);
        }
        out.normal = (out.corner[1] - out.corner[0]).cross(out.corner[2] - out.corner[0]);
        out.normal.setW(out.corner[0].dot(out.normal));
    }
    grid_ = {};
    cells_.clear();
    cellTriangles_.clear();
    low_ = high_ = btVector3(0, 0, 0);
    if (count == 0) return;

    btVector3 lo = triangles_[0].corner[0], hi = lo;
    for (const Triangle& t : triangles_)
        for (const btVector3& p : t.corner) {
            lo.setMin(p);
            hi.setMax(p);
        }
    low_ = lo;
    high_ = hi;
    const btVector3 extent = hi - lo;
    const int w = extent.minAxis();
    const int u = w == 0 ? 1 : 0, v = w == 2 ? 1 : 2;
    btScalar footprint = 0;  // summed squared triangle sizes across the grid's plane
    for (std::size_t i = 0; i < count; ++i) {
        const btVector3* t = triangles_[i].corner;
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

    // A triangle goes in each cell its shadow touches, with a margin of a hundredth of a cell.
    const btScalar margin = grid_.cellSize * btScalar(0.01);
    const auto eachCell = [&](std::size_t i, auto&& f) {
        const btVector3* t = triangles_[i].corner;
        const int u0 = grid_.columnU(std::min({t[0][u], t[1][u], t[2][u]}) - margin);
        const int u1 = grid_.columnU(std::max({t[0][u], t[1][u], t[2][u]}) + margin);
        const int v0 = grid_.columnV(std::min({t[0][v], t[1][v], t[2][v]}) - margin);
        const int v1 = grid_.columnV(std::max({t[0][v], t[1][v], t[2][v]}) + margin);
        const Shadow shadow(t, u, v);
        for (int cv = v0; cv <= v1; ++cv)
            for (int cu = u0; cu <= u1; ++cu) {
                const btScalar loU = grid_.originU + btScalar(cu) * grid_.cellSize - margin;
                const btScalar loV = grid_.originV + btScalar(cv) * grid_.cellSize - margin;
                const btScalar size = grid_.cellSize + 2 * margin;
                if (u0 == u1 && v0 == v1) {
                    f(grid_.cell(cu, cv));
                } else if (shadow.touches(loU, loV, loU + size, loV + size)) {
                    f(grid_.cell(cu, cv));
                }
            }
    };
    // Two passes: count each cell's triangles, then file them with the height (across the
    // plane) they span, widened by the edges' tolerance.
    cells_.assign(static_cast<std::size_t>(grid_.cellCount()), Cell{});
    for (std::size_t i = 0; i < count; ++i)
        eachCell(i, [&](int c) { ++cells_[static_cast<std::size_t>(c)].count; });
    std::uint32_t first = 0;
    for (Cell& c : cells_) {
        c.first = first;
        first += c.count;
        c.count = 0;
    }
    cellTriangles_.resize(first);
    for (std::size_t i = 0; i < count; ++i) {
        const btVector3* t = triangles_[i].corner;
        const btScalar low = std::min({t[0][w], t[1][w], t[2][w]}),
                       high = std::max({t[0][w], t[1][w], t[2][w]});
        const btScalar slack = btScalar(1e-3) * (high - low + grid_.cellSize) + btScalar(1e-3);
        eachCell(i, [&](int k) {
            Cell& c = cells_[static_cast<std::size_t>(k)];
            cellTriangles_[c.first + c.count++] = static_cast<std::uint32_t>(i);
            c.low = std::min(c.low, low - slack);
            c.high = std::max(c.high, high + slack);
        });
    }
}

std::uint32_t TriangleGrid::nextVisit() const {
    if (visited_.size() != triangles_.size() || ++visit_ == 0) {
        visited_.assign(triangles_.size(), 0);
        visit_ = 1;
    }
    return visit_;
}

bool TriangleGrid::anyOverlapping(const btVector3& lo, const btVector3& hi) const {
    return walkOverlapping(lo, hi, false, [](int, const btVector3*) { return true; });
}

bool TriangleGrid::raycast(const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal,
                           int& triangle) const {
    bool found = false;
    const int w = 3 - grid_.axisU - grid_.axisV;
    const btScalar w0 = from[w], dw = to[w] - from[w];
    grid_.walk(from, to, fraction, [&](int cell, btScalar enter, btScalar exit) {
        const Cell& c = cells_[static_cast<std::size_t>(cell)];
        if (c.count == 0) return;
        // The ray's height over the column, a little wider than the walk's rounding.
        const btScalar a = w0 + dw * (enter - btScalar(1e-4));
        const btScalar b = w0 + dw * (std::min(exit, fraction) + btScalar(1e-4));
        if (std::max(a, b) < c.low || std::min(a, b) > c.high) return;
        for (std::uint32_t k = c.first; k < c.first + c.count; ++k) {
            const std::uint32_t i = cellTriangles_[k];
            const Triangle& t = triangles_[i];
            if (crossTriangle(t.corner[0], t.corner[1], t.corner[2], t.normal, t.normal.w(), from, to,
                              fraction, fraction, normal)) {
                triangle = static_cast<int>(i);
                found = true;
            }
        }
    });
    return found;
}

}  // namespace engine
