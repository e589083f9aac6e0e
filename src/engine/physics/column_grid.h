#pragma once

// A uniform grid of columns over two axes of space, and the walk of a ray segment through it.
// Shared by the triangle grid of a static mesh and the grid of static colliders.
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct ColumnGrid {
    int axisU = 0, axisV = 2;           // the two axes the columns divide; the third runs along each column
    btScalar originU = 0, originV = 0;  // corner of cell (0, 0), metres
    btScalar cellSize = 1, inverseCell = 1;  // metres, and its reciprocal
    int columnsU = 0, columnsV = 0;

    bool empty() const { return columnsU <= 0 || columnsV <= 0; }
    int cellCount() const { return columnsU * columnsV; }

    /// Lays `cells` (at most) square columns over the box lo..hi.
    void cover(const btVector3& lo, const btVector3& hi, int u, int v, std::int64_t cells) {
        axisU = u;
        axisV = v;
        const btScalar width = std::max(hi[u] - lo[u], btScalar(1e-3));
        const btScalar depth = std::max(hi[v] - lo[v], btScalar(1e-3));
        cells = std::max<std::int64_t>(cells, 1);
        cellSize = std::sqrt(width * depth / btScalar(cells));
        cellSize = std::max(cellSize, std::max(width, depth) / btScalar(4096));
        inverseCell = btScalar(1) / cellSize;
        originU = lo[u];
        originV = lo[v];
        columnsU = std::max(1, static_cast<int>(std::ceil(width * inverseCell)));
        columnsV = std::max(1, static_cast<int>(std::ceil(depth * inverseCell)));
    }

    int columnU(btScalar u) const { return clampColumn((u - originU) * inverseCell, columnsU); }
    int columnV(btScalar v) const { return clampColumn((v - originV) * inverseCell, columnsV); }
    int cell(int cu, int cv) const { return cv * columnsU + cu; }

    /// Calls visit(cell, enter, exit) for each column the segment from..to crosses, in order along
    /// it, with the fractions of the segment where it enters and leaves the column, until a
    /// column's entry lies beyond `limit` (a fraction that visit may lower). A ray along a border
    /// may pass either side of it: file items with a margin.
    template <typename Visit>
    void walk(const btVector3& from, const btVector3& to, const btScalar& limit, Visit&& visit) const {
        if (empty()) return;
        // In cell units.
        const btScalar u0 = (from[axisU] - originU) * inverseCell, v0 = (from[axisV] - originV) * inverseCell;
        const btScalar du = (to[axisU] - from[axisU]) * inverseCell,
                       dv = (to[axisV] - from[axisV]) * inverseCell;
        btScalar enter = 0, exit = 1;
        if (!clip(u0, du, btScalar(columnsU), enter, exit) || !clip(v0, dv, btScalar(columnsV), enter, exit))
            return;
        int cu = clampColumn(u0 + du * enter, columnsU), cv = clampColumn(v0 + dv * enter, columnsV);
        const int stepU = du > 0 ? 1 : -1, stepV = dv > 0 ? 1 : -1;
        constexpr btScalar kNever = std::numeric_limits<btScalar>::infinity();
        const btScalar deltaU = du != 0 ? btScalar(1) / std::abs(du) : kNever;
        const btScalar deltaV = dv != 0 ? btScalar(1) / std::abs(dv) : kNever;
        btScalar nextU = du != 0 ? (btScalar(cu + (du > 0 ? 1 : 0)) - u0) / du : kNever;
        btScalar nextV = dv != 0 ? (btScalar(cv + (dv > 0 ? 1 : 0)) - v0) / dv : kNever;
        for (btScalar at = enter;;) {
            const btScalar next = std::min(nextU, nextV);
            visit(cell(cu, cv), at, std::min(next, exit));
            if (next > exit || next > limit) return;
            at = next;
            if (nextU <= nextV) {
                cu += stepU;
                nextU += deltaU;
                if (cu < 0 || cu >= columnsU) return;
            } else {
                cv += stepV;
                nextV += deltaV;
                if (cv < 0 || cv >= columnsV) return;
            }
        }
    }

  private:
    static int clampColumn(btScalar x, int columns) {
        if (!(x > 0)) return 0;  // also NaN
        return std::min(static_cast<int>(x), columns - 1);
    }
    /// Narrows enter..exit to where p + d t lies within 0..size (with a small margin).
    static bool clip(btScalar p, btScalar d, btScalar size, btScalar& enter, btScalar& exit) {
        constexpr btScalar kMargin = btScalar(1e-3);  // cells
        if (d == 0) return p >= -kMargin && p <= size + kMargin;
        btScalar t0 = (-kMargin - p) / d, t1 = (size + kMargin - p) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        return enter <= exit;
    }
};

}  // namespace engine
