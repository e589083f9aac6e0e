#include "content/geometry/mesh_tiles.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "content/geometry/track_builder.h"
#include "content/mesh_checks.h"
#include "content/tracks/track_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace content {
namespace {

using Corner = std::tuple<float, float, float>;
using Triangle = std::tuple<std::string, Corner, Corner, Corner>;

Corner corner(const vec3& p) {
    return {p.x, p.y, p.z};
}

/// Every triangle of a mesh by its material and corner positions.
std::multiset<Triangle> trianglesOf(const MeshData& m) {
    std::multiset<Triangle> out;
    for (const Submesh& s : m.submeshes)
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3)
            out.insert({s.material, corner(m.positions[s.indices[i]]), corner(m.positions[s.indices[i + 1]]),
                        corner(m.positions[s.indices[i + 2]])});
    return out;
}

/// A 30 x 30 m sheet of 1 m cells in two materials, shared vertices throughout.
MeshData sheet() {
    MeshData m;
    MeshBuilder b(m);
    constexpr int kCells = 30;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            b.vertex({float(x) - 7.5f, 0.1f * float(x), float(z) - 7.5f}, vec3(0, 1, 0), {float(x), float(z)},
                     Colour(float(x) / kCells, 0, 0, 1));
    const auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kCells + 1) + x); };
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            b.material(x < 12 ? "road" : "verge");
            b.quad(at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
        }
    return m;
}

TEST(MeshTiles, EveryTriangleLandsInTheTileOfItsCentreWithItsOwnCorners) {
    const MeshData m = sheet();
    constexpr float kTile = 10.0f;
    const std::vector<MeshData> tiles = splitIntoTiles(m, kTile);
    // The sheet spans -7.5..22.5 m: four tiles a side.
    ASSERT_EQ(tiles.size(), 16u);
    std::multiset<Triangle> joined;
    for (const MeshData& tile : tiles) {
        ASSERT_FALSE(tile.bounds.empty());
        ASSERT_EQ(tile.normals.size(), tile.positions.size());
        ASSERT_EQ(tile.uvs.size(), tile.positions.size());
        ASSERT_EQ(tile.colours.size(), tile.positions.size());
        // One square's triangles, with half a cell of overhang at most, and only used vertices.
        EXPECT_LE(tile.bounds.size().x, kTile + 1.0f);
        EXPECT_LE(tile.bounds.size().z, kTile + 1.0f);
        std::set<std::uint32_t> used;
        for (const Submesh& s : tile.submeshes) {
            EXPECT_FALSE(s.indices.empty()) << s.material;
            used.insert(s.indices.begin(), s.indices.end());
        }
        EXPECT_EQ(used.size(), tile.positions.size());
        // A vertex keeps its attributes: the colour follows x, the uv is the grid position.
        for (std::size_t i = 0; i < tile.positions.size(); ++i) {
            EXPECT_FLOAT_EQ(tile.uvs[i].x, tile.positions[i].x + 7.5f);
            EXPECT_FLOAT_EQ(tile.colours[i].r, (tile.positions[i].x + 7.5f) / 30.0f);
        }
        const std::multiset<Triangle> own = trianglesOf(tile);
        joined.insert(own.begin(), own.end());
    }
    EXPECT_EQ(joined, trianglesOf(m));
}

class EveryTrackScene : public ::testing::TestWithParam<int> {};

/// The surfaces that run the whole track (road, kerbs, lines, verges, terrain, barriers) are drawn
/// in pieces that a view or a shadow cascade can leave out, and none of their triangles is lost.
/// Far out the tiles draw simpler levels with the same materials.
TEST_P(EveryTrackScene, DrawsTheTrackLongSurfacesInTilesAViewCanCull) {
    const TrackShape shape =
        loadTrackShape(testing::assetPath("tracks/level" + std::to_string(GetParam()) + ".json"));
    const TrackData track = buildTrack(shape);
    engine::World world;
    engine::installPhysics(world);
    engine::Scene& scene = world.activeScene();
    buildTrackScene(scene, track, "Level", true, nullptr);

    const TrackMeshes& m = track.meshes;
    std::size_t expected = 0;
    for (const MeshData* mesh : {&m.road, &m.kerbs, &m.lines, &m.verges, &m.terrain, &m.barriers})
        expected += mesh->triangleCount();
    // Drawn by the surfaces' own objects or by tiles.
    const std::set<std::string> drawers{"Road",    "Kerbs",    "Lines",     "Verges",
                                        "Terrain", "Barriers", "Track Tile"};
    const auto triangles = [](const engine::Mesh& mesh) {
        std::size_t n = 0;
        for (int s = 0; s < mesh.submeshCount(); ++s)
            n += mesh.triangles(s).size() / 3;
        return n;
    };
    std::size_t drawn = 0, farthest = 0;
    for (engine::MeshRenderer* r : scene.findAll<engine::MeshRenderer>()) {
        const engine::MeshPtr mesh = r->mesh();
        if (!mesh || !drawers.count(r->object().name())) continue;
        const vec3 size = r->worldBounds().extents() * 2.0f;
        EXPECT_LT(std::max(size.x, size.z), 600.0f) << r->object().name();
        drawn += triangles(*mesh);
        farthest += mesh->lods.empty() ? triangles(*mesh) : triangles(*mesh->lods.back().mesh);
        std::size_t before = triangles(*mesh);
        for (const engine::Mesh::Lod& lod : mesh->lods) {
            ASSERT_TRUE(lod.mesh);
            EXPECT_EQ(lod.mesh->submeshCount(), mesh->submeshCount());
            EXPECT_LT(triangles(*lod.mesh), before);
            before = triangles(*lod.mesh);
        }
    }
    EXPECT_EQ(drawn, expected);
    // Mountains sampled every 12 m keep most of theirs; elsewhere far less is left.
    EXPECT_LT(farthest * 3, expected * 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryTrackScene, ::testing::Range(0, 8));

}  // namespace
}  // namespace content
