/*
 * Mesh measurements shared by the geometry tests: whether a surface is closed, which way it faces,
 * and how sound its triangles and normals are. The functions only read the mesh and expect each
 * submesh to hold whole triangles with valid indices.
 */
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "content/geometry/mesh_data.h"
#include "support/source_dir.h"

namespace content::testing {

using support::assetPath;

/// Directed edges, after welding vertices at the same position, that have no partner running
/// the other way: zero for a closed, consistently wound surface.
inline int unmatchedEdges(const MeshData& mesh) {
    std::map<std::tuple<long, long, long>, std::uint32_t> weld;
    std::vector<std::uint32_t> id(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        // Positions snap to a grid of 1e-5, so 0.123456 becomes 12346. Vertices split for a uv
        // seam or a hard edge then share one id and do not look like open borders.
        const vec3 q = glm::round(mesh.positions[i] * 1e5f);
        auto key = std::make_tuple(long(q.x), long(q.y), long(q.z));
        // For a known position emplace inserts nothing and returns the existing entry, so its
        // first id is kept.
        id[i] = weld.emplace(key, static_cast<std::uint32_t>(weld.size())).first->second;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (const Submesh& s : mesh.submeshes)
        for (std::size_t t = 0; t < s.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k)
                ++edges[{id[s.indices[t + k]], id[s.indices[t + (k + 1) % 3]]}];
    int bad = 0;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        // A lone triangle scores 3. An edge used twice in one direction also counts as bad, but
        // once per direction, not per use.
        if (count != 1 || back == edges.end() || back->second != 1) ++bad;
    }
    return bad;
}

/// Volume enclosed, positive when the faces point outward.
inline float signedVolume(const MeshData& mesh) {
    double volume = 0;
    for (const Submesh& s : mesh.submeshes)
        for (std::size_t t = 0; t < s.indices.size(); t += 3)
            volume += glm::dot(mesh.positions[s.indices[t]], glm::cross(mesh.positions[s.indices[t + 1]],
                                                                        mesh.positions[s.indices[t + 2]])) /
                      6.0;
    return static_cast<float>(volume);
}

struct TriangleStats {
    int degenerate = 0;      // area under 1e-8 m^2
    // Counted per triangle corner, so one triangle can add up to three.
    int normalsAgainst = 0;  // vertex normal facing away from its triangle
    int nonUnitNormals = 0;
};

inline TriangleStats triangleStats(const MeshData& mesh) {
    TriangleStats stats;
    for (const vec3& n : mesh.normals)
        if (std::abs(glm::length(n) - 1.0f) > 1e-3f) ++stats.nonUnitNormals;
    for (const Submesh& s : mesh.submeshes) {
        for (std::size_t t = 0; t < s.indices.size(); t += 3) {
            const vec3 a = mesh.positions[s.indices[t]], b = mesh.positions[s.indices[t + 1]],
                       c = mesh.positions[s.indices[t + 2]];
            const vec3 face = glm::cross(b - a, c - a);
            // The cross product's length is twice the area. Such a thin face has no reliable
            // direction, so its normals are not compared.
            if (glm::length(face) * 0.5f < 1e-8f) {
                ++stats.degenerate;
                continue;
            }
            for (int k = 0; k < 3; ++k)
                if (glm::dot(mesh.normals[s.indices[t + k]], face) <= 0.0f) ++stats.normalsAgainst;
        }
    }
    return stats;
}

}  // namespace content::testing
