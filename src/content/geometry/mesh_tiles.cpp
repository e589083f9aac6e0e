/*
 * Cuts a mesh into square tiles on the x-z plane and returns a standalone mesh for each tile that
 * received a triangle. Triangles are grouped whole by their centroid, so none is cut and a tile's
 * bounds can reach past its square. Each group is then copied with its own vertices, so a vertex
 * used on both sides of a tile border is duplicated. One remap table serves all the copies in
 * turn.
 */
#include "content/geometry/mesh_tiles.h"

#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace content {

namespace {

using TileKey = std::pair<int, int>;  // row (z), column (x)
constexpr std::uint32_t kUnset = std::numeric_limits<std::uint32_t>::max();

struct TriangleRef {
    std::uint32_t submesh;
    std::uint32_t first;  // index of its first corner in the submesh's indices
};

/// The triangles of each tile, in the mesh's order.
std::map<TileKey, std::vector<TriangleRef>> sortIntoTiles(const MeshData& mesh, float tileSize) {
    std::map<TileKey, std::vector<TriangleRef>> tiles;
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const std::vector<std::uint32_t>& idx = mesh.submeshes[s].indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            const vec3 c =
                (mesh.positions[idx[i]] + mesh.positions[idx[i + 1]] + mesh.positions[idx[i + 2]]) / 3.0f;
            // Floor rather than a bare cast, which rounds toward zero: with tileSize 10, x = -3
            // gives column -1, not 0 along with x = 3.
            const TileKey key{static_cast<int>(std::floor(c.z / tileSize)),
                              static_cast<int>(std::floor(c.x / tileSize))};
            tiles[key].push_back({static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(i)});
        }
    }
    return tiles;
}

/// Copies the listed triangles with the vertices they use; `remap` is all unset on entry and on
/// return.
MeshData copyTriangles(const MeshData& from, const std::vector<TriangleRef>& triangles,
                       std::vector<std::uint32_t>& remap) {
    MeshData m;
    // Every submesh gets a slot first, so that t.submesh indexes both meshes alike; empty ones can
    // go only after the loop.
    for (const Submesh& s : from.submeshes)
        m.submeshes.push_back({s.material, {}});
    const auto vertex = [&](std::uint32_t i) {
        std::uint32_t& slot = remap[i];
        if (slot != kUnset) return slot;
        slot = static_cast<std::uint32_t>(m.positions.size());
        m.positions.push_back(from.positions[i]);
        if (i < from.normals.size()) m.normals.push_back(from.normals[i]);
        if (i < from.tangents.size()) m.tangents.push_back(from.tangents[i]);
        if (i < from.uvs.size()) m.uvs.push_back(from.uvs[i]);
        if (i < from.colours.size()) m.colours.push_back(from.colours[i]);
        m.bounds.add(from.positions[i]);
        return slot;
    };
    std::vector<std::uint32_t> used;
    for (const TriangleRef& t : triangles) {
        const std::vector<std::uint32_t>& idx = from.submeshes[t.submesh].indices;
        for (std::uint32_t k = 0; k < 3; ++k) {
            const std::uint32_t source = idx[t.first + k];
            // Must be tested before vertex() fills the slot, or the source would never be listed
            // for the reset below.
            if (remap[source] == kUnset) used.push_back(source);
            m.submeshes[t.submesh].indices.push_back(vertex(source));
        }
    }
    // Resetting only the touched entries keeps a tile's cost tied to its own size, not the whole
    // mesh's.
    for (std::uint32_t i : used)
        remap[i] = kUnset;
    // A tile holds only the materials it draws.
    std::erase_if(m.submeshes, [](const Submesh& s) { return s.indices.empty(); });
    return m;
}

}  // namespace

std::vector<MeshData> splitIntoTiles(const MeshData& mesh, float tileSize) {
    std::vector<std::uint32_t> remap(mesh.positions.size(), kUnset);
    std::vector<MeshData> result;
    // The map's order makes the result run by ascending row, then column.
    for (const auto& [key, triangles] : sortIntoTiles(mesh, tileSize))
        result.push_back(copyTriangles(mesh, triangles, remap));
    return result;
}

}  // namespace content
