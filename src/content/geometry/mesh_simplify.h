#pragma once

#include "content/geometry/mesh_data.h"

namespace content {

struct SimplifyOptions {
    /// Metres: the farthest the simplified surface (its faces, open borders and seams) may stray
    /// from the original.
    float maxError = 0.01f;
    /// Stop once the triangles are at most this share of the original; 0 goes as far as maxError
    /// allows.
    float targetRatio = 0.0f;
    /// Vertices on an open border (an edge of one face) stay where they are, so that pieces cut
    /// from one surface and simplified apart still meet without cracks.
    bool keepOpenBorders = false;
};

/// A copy of `mesh` with fewer triangles, for drawing far away: vertices are removed by moving
/// each onto a neighbour (half-edge collapses ordered by Garland and Heckbert's quadric error,
/// "Surface Simplification Using Quadric Error Metrics", 1997), so every vertex kept carries its
/// own normal, uv, colour and tangent unchanged. Vertices at one position move together; open
/// borders, uv and normal seams and the borders between materials keep their lines (a vertex on
/// one moves only along it, and corners where they meet or turn stay). No face flips or turns
/// by more than 60 degrees. Submeshes keep their order and materials (one may end up empty), so a
/// renderer's materials fit both. Unused vertices are dropped and the bounds recomputed. The same
/// input always gives the same output. Plain data only: safe on a loading thread.
MeshData simplified(const MeshData& mesh, const SimplifyOptions& options = {});

}  // namespace content
