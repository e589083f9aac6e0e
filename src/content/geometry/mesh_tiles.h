#pragma once

#include "content/geometry/mesh_data.h"

#include <vector>

namespace content {

/// Cuts a mesh into square tiles of `tileSize` metres on the ground (x, z): each triangle goes to
/// the tile that holds its centroid, with copies of the vertices it uses, so the pieces meet
/// without cracks. A track-long mesh drawn whole puts every triangle through every view and every
/// shadow cascade; its tiles are culled one by one. Tiles come in row order, empty ones left out;
/// each keeps the mesh's submesh order and computes its bounds.
std::vector<MeshData> splitIntoTiles(const MeshData& mesh, float tileSize);

}  // namespace content
