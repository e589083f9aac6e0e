/*
 * Builds the scenery meshes by name and checks that their geometry is sound, that the templates
 * refer to them correctly, and that simplified levels stay well shaded. Names tie it together: a
 * template's parts carry mesh names, which must appear in the list that buildSceneryMesh is tested
 * against. Part 0 of a template is its body and the later parts are attached to it, which is why
 * several loops start at 1.
 */
#include "content/geometry/scenery_library.h"

#include "content/cars/mesh_convert.h"

#include <gtest/gtest.h>

#include "content/mesh_checks.h"

namespace content {
namespace {

/// The parts that pivot about their own origin, hung from a host part, rather than standing.
bool hangs(const std::string& mesh) {
    // Starts at 1 because the first part is the body, which stands on the ground and must not be
    // excused from that check.
    for (const SceneryTemplate& kind : sceneryTemplates())
        for (std::size_t i = 1; i < kind.parts.size(); ++i)
            if (kind.parts[i].mesh == mesh) return true;
    return false;
}

/// Rocks and bushes settle into the ground and a hull sits below its waterline.
bool sunk(const std::string& mesh) {
    return mesh == "rock" || mesh == "bush" || mesh == "boat";
}

TEST(SceneryLibrary, EveryMeshIsPaintedFacedOutwardAndStandsOnTheGround) {
    for (const std::string& name : sceneryMeshNames()) {
        const MeshData mesh = buildSceneryMesh(name);
        ASSERT_FALSE(mesh.empty()) << name;
        EXPECT_EQ(mesh.colours.size(), mesh.vertexCount()) << name;
        EXPECT_EQ(mesh.normals.size(), mesh.vertexCount()) << name;
        const testing::TriangleStats stats = testing::triangleStats(mesh);
        EXPECT_EQ(stats.degenerate, 0) << name;
        EXPECT_EQ(stats.nonUnitNormals, 0) << name;
        // Allows about one triangle in twenty to disagree with its normals. The division is in
        // whole numbers: 100 triangles permit 5, while a mesh of fewer than 20 permits none.
        EXPECT_LT(stats.normalsAgainst, static_cast<int>(mesh.triangleCount() / 20) + 1) << name;
        for (const Submesh& s : mesh.submeshes)
            EXPECT_FALSE(s.material.empty()) << name;
        // Closed solids but for the cloth and the glow, which are sheets.
        if (name != "flag" && name != "flare") {
            // The signed volume comes out positive when a closed solid's triangles wind outward,
            // so a mesh turned inside out fails here. An open sheet encloses nothing, so its sign
            // would say nothing.
            EXPECT_GT(testing::signedVolume(mesh), 0.0f) << name;
        }
        const vec3 size = mesh.bounds.size();
        EXPECT_GT(size.y, 0.3f) << name;
        EXPECT_LT(glm::max(size.x, glm::max(size.y, size.z)), 80.0f) << name;
        if (!hangs(name)) {
            EXPECT_NEAR(mesh.bounds.min.y, 0.0f, sunk(name) ? 1.0f : 0.05f) << name;
        }
    }
    EXPECT_TRUE(buildSceneryMesh("unicorn").empty());
}

TEST(SceneryLibrary, TemplatesNameRealMeshesAndOnlyTreesHide) {
    const std::vector<std::string> meshes = sceneryMeshNames();
    for (const SceneryTemplate& kind : sceneryTemplates()) {
        ASSERT_FALSE(kind.parts.empty()) << kind.name;
        for (const SceneryPart& part : kind.parts)
            EXPECT_NE(std::find(meshes.begin(), meshes.end(), part.mesh), meshes.end()) << part.mesh;
        for (std::size_t i = 1; i < kind.parts.size(); ++i)
            EXPECT_NE(kind.parts[i].behaviour, SceneryBehaviour::Static)
                << kind.name << ": a still part is the body";
        // Compared as an equality, so it fails both when one of the two trees lacks the flag and
        // when anything else has it.
        EXPECT_EQ(kind.tree, kind.name == "pine" || kind.name == "broadleaf_tree") << kind.name;
        if (kind.parts.front().behaviour == SceneryBehaviour::Breakable) {
            EXPECT_GT(kind.mass, 0.0f) << kind.name;
        }
        // Compares addresses: the lookup must return the entry in the same table, not a copy. Two
        // templates sharing a name would fail too, as one lookup cannot return both.
        EXPECT_EQ(findSceneryTemplate(kind.name), &kind);
    }
    // The moving parts sit where their host has its hub.
    const SceneryTemplate* turbine = findSceneryTemplate("wind_turbine");
    ASSERT_NE(turbine, nullptr);
    const MeshData tower = buildSceneryMesh("turbine_tower");
    const SceneryPart& rotor = turbine->parts[1];
    // The hub is expected 1.3 below the tower's top, give or take 1: a tower 30 high accepts a
    // rotor between 27.7 and 29.7.
    EXPECT_NEAR(rotor.offset.y, tower.bounds.max.y - 1.3f, 1.0f);
    EXPECT_GT(rotor.offset.z, tower.bounds.max.z - 0.5f);
    EXPECT_GT(buildSceneryMesh("turbine_rotor").bounds.max.y, 20.0f);  // blades over 20 m long
}

// Faceted scenery splits every vertex at its creases, so its simpler levels shade themselves
// again: fewer triangles each, every normal a unit one within the crease of its face.
TEST(SceneryLibrary, FacetedMeshesGetSimplerLevelsThatCreaseTheirOwnNormals) {
    for (const std::string name : {"broadleaf_tree", "bush", "tyre_stack"}) {
        const MeshData mesh = buildSceneryMesh(name);
        const auto lods = makeLods(mesh, name, 40.0f);
        ASSERT_FALSE(lods.empty()) << name;
        // Starts from the full mesh, so the first level must already be simpler than the original,
        // and each later one simpler than the level before it.
        std::size_t before = mesh.triangleCount();
        for (const engine::Mesh::Lod& lod : lods) {
            const engine::Mesh& m = *lod.mesh;
            ASSERT_EQ(m.submeshCount(), static_cast<int>(mesh.submeshes.size())) << name;
            ASSERT_EQ(m.normals.size(), m.vertices.size()) << name;
            std::size_t triangles = 0;
            for (int s = 0; s < m.submeshCount(); ++s) {
                const auto& t = m.triangles(s);
                triangles += t.size() / 3;
                for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                    const vec3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], c = m.vertices[t[i + 2]];
                    // The face direction is taken from the winding. A triangle with no area has
                    // none and yields NaN, which fails the comparison below.
                    const vec3 face = glm::normalize(glm::cross(b - a, c - a));
                    for (std::size_t k = 0; k < 3; ++k) {
                        const vec3 n = m.normals[t[i + k]];
                        EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f) << name;
                        // The dot product must exceed about 0.755. A normal averaged evenly across
                        // a right-angled edge lies 45 degrees from both faces, giving 0.707, so
                        // smoothing over such an edge is caught.
                        EXPECT_GT(glm::dot(n, face), std::cos(glm::radians(41.0f))) << name;
                    }
                }
            }
            EXPECT_LT(triangles, before) << name << " from " << lod.distance << " m";
            before = triangles;
        }
    }
}

}  // namespace
}  // namespace content
