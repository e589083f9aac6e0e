#include "content/geometry/mesh_simplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "content/geometry/car_body.h"
#include "content/geometry/mesh_tiles.h"
#include "content/geometry/primitives.h"
#include "content/geometry/scenery_library.h"
#include "content/mesh_checks.h"

namespace content {
namespace {

/// A flat square of cells x cells quads in the xz plane from (0, 0) to (size, size), facing +y,
/// uv = position / size. `materialOf` names each triangle's material from its centre; quads where
/// `shiftedUv` holds (at their centre) have their uvs shifted by one, so a uv seam runs round them.
MeshData grid(int cells, float size, const std::function<std::string(vec2)>& materialOf = {},
              const std::function<bool(vec2)>& shiftedUv = {}) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const float step = size / float(cells);
    const std::size_t side = std::size_t(cells + 1);
    std::vector<std::uint32_t> made[2] = {std::vector<std::uint32_t>(side * side, ~0u),
                                          std::vector<std::uint32_t>(side * side, ~0u)};
    auto at = [&](int i, int j, bool shifted) {
        std::uint32_t& index = made[shifted][std::size_t(j) * side + std::size_t(i)];
        if (index == ~0u) {
            const vec3 p(float(i) * step, 0.0f, float(j) * step);
            index = b.vertex(p, {0, 1, 0}, vec2(p.x, p.z) / size + vec2(shifted ? 1.0f : 0.0f, 0.0f));
        }
        return index;
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const bool r = shiftedUv && shiftedUv((vec2(float(i), float(j)) + 0.5f) * step);
            // Quad a-b-c-d with cross(b - a, c - a) along +y: a (i, j), b (i, j+1), c (i+1, j+1),
            // cut along a-c.
            const std::uint32_t a = at(i, j, r), bb = at(i, j + 1, r), c = at(i + 1, j + 1, r),
                                d = at(i + 1, j, r);
            for (const auto& [p, q] : {std::pair(bb, c), std::pair(c, d)}) {
                const vec3 centre = (mesh.positions[a] + mesh.positions[p] + mesh.positions[q]) / 3.0f;
                b.material(materialOf ? materialOf(vec2(centre.x, centre.z)) : "ground");
                b.triangle(a, p, q);
            }
        }
    return mesh;
}

/// A sphere of `radius` about the origin with a uv seam on the +x half of the z = 0 plane (its
/// first and last column of vertices share positions) and a vertex per column at each pole.
MeshData seamedSphere(float radius, int rings, int columns) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material("paint");
    for (int r = 0; r <= rings; ++r)
        for (int c = 0; c <= columns; ++c) {
            // The seam's two columns and each pole's vertices at exactly one position.
            const float polar = engine::kPi * float(r) / float(rings);
            const float around = 2.0f * engine::kPi * float(c % columns) / float(columns);
            const float ring = r == 0 || r == rings ? 0.0f : std::sin(polar);
            const vec3 n(ring * std::cos(around),
                         r == 0       ? 1.0f
                         : r == rings ? -1.0f
                                      : std::cos(polar),
                         ring * std::sin(around));
            b.vertex(n * radius, n, {float(c) / float(columns), float(r) / float(rings)});
        }
    auto at = [&](int r, int c) { return std::uint32_t(r * (columns + 1) + c); };
    for (int r = 0; r < rings; ++r)
        for (int c = 0; c < columns; ++c) {
            if (r > 0) b.triangle(at(r, c), at(r, c + 1), at(r + 1, c));
            if (r < rings - 1) b.triangle(at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
        }
    return mesh;
}

float distanceToSegment(const vec3& p, const vec3& a, const vec3& b) {
    const vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-20f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

float distanceToTriangle(const vec3& p, const vec3& a, const vec3& b, const vec3& c) {
    const vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(glm::cross(b - a, p - a), n) >= 0 && glm::dot(glm::cross(c - b, p - b), n) >= 0 &&
        glm::dot(glm::cross(a - c, p - c), n) >= 0)
        return std::abs(glm::dot(p - a, glm::normalize(n)));
    return std::min({distanceToSegment(p, a, b), distanceToSegment(p, b, c), distanceToSegment(p, c, a)});
}

template <typename F>
void forEachTriangle(const MeshData& mesh, F&& f) {
    for (const Submesh& s : mesh.submeshes)
        for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3)
            f(mesh.positions[s.indices[t]], mesh.positions[s.indices[t + 1]],
              mesh.positions[s.indices[t + 2]]);
}

float distanceToSurface(const vec3& p, const MeshData& mesh) {
    float best = 1e30f;
    forEachTriangle(mesh, [&](const vec3& a, const vec3& b, const vec3& c) {
        const vec3 centre = (a + b + c) / 3.0f;
        const float reach =
            std::max({glm::distance(a, centre), glm::distance(b, centre), glm::distance(c, centre)});
        if (glm::distance(p, centre) - reach < best) best = std::min(best, distanceToTriangle(p, a, b, c));
    });
    return best;
}

/// Points spread over every face: its corners, edge midpoints and inner points.
std::vector<vec3> surfaceSamples(const MeshData& mesh) {
    std::vector<vec3> samples;
    constexpr int kSteps = 4;
    forEachTriangle(mesh, [&](const vec3& a, const vec3& b, const vec3& c) {
        for (int i = 0; i <= kSteps; ++i)
            for (int j = 0; i + j <= kSteps; ++j) {
                const float u = float(i) / kSteps, v = float(j) / kSteps;
                samples.push_back(a + (b - a) * u + (c - a) * v);
            }
    });
    return samples;
}

/// Farthest either surface strays from the other, over samples of both (metres).
float twoWayDistance(const MeshData& a, const MeshData& b) {
    float worst = 0.0f;
    for (const vec3& p : surfaceSamples(a))
        worst = std::max(worst, distanceToSurface(p, b));
    for (const vec3& p : surfaceSamples(b))
        worst = std::max(worst, distanceToSurface(p, a));
    return worst;
}

float area(const MeshData& mesh) {
    float sum = 0.0f;
    forEachTriangle(mesh, [&](const vec3& a, const vec3& b, const vec3& c) {
        sum += 0.5f * glm::length(glm::cross(b - a, c - a));
    });
    return sum;
}

/// Vertices of `out` whose position, normal, uv and colour are not those of one input vertex.
int inventedVertices(const MeshData& in, const MeshData& out) {
    using Key = std::tuple<float, float, float, float, float, float, float, float, float, float, float>;
    auto key = [](const MeshData& m, std::size_t i) {
        const vec3 &p = m.positions[i], &n = m.normals[i];
        const vec2& uv = m.uvs[i];
        const Colour& c = m.colours[i];
        return Key(p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b);
    };
    std::set<Key> original;
    for (std::size_t i = 0; i < in.vertexCount(); ++i)
        original.insert(key(in, i));
    int invented = 0;
    for (std::size_t i = 0; i < out.vertexCount(); ++i)
        invented += original.count(key(out, i)) == 0;
    return invented;
}

/// Edges between faces whose corners differ (a uv seam or a material border), as position pairs;
/// open borders too.
std::vector<std::pair<vec3, vec3>> seamEdges(const MeshData& mesh) {
    // Faces by the positions of an edge: submesh and the vertices at its ends.
    using P = std::tuple<float, float, float>;
    std::map<std::pair<P, P>, std::vector<std::tuple<std::size_t, std::uint32_t, std::uint32_t>>> sides;
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const auto& idx = mesh.submeshes[s].indices;
        for (std::size_t t = 0; t < idx.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                std::uint32_t a = idx[t + k], b = idx[t + (k + 1) % 3];
                const vec3 &pa = mesh.positions[a], &pb = mesh.positions[b];
                P ka(pa.x, pa.y, pa.z), kb(pb.x, pb.y, pb.z);
                if (kb < ka) {
                    std::swap(ka, kb);
                    std::swap(a, b);
                }
                sides[{ka, kb}].push_back({s, a, b});
            }
    }
    std::vector<std::pair<vec3, vec3>> edges;
    for (const auto& [ends, faces] : sides)
        if (faces.size() != 2 || faces[0] != faces[1])
            edges.push_back({mesh.positions[std::get<1>(faces[0])], mesh.positions[std::get<2>(faces[0])]});
    return edges;
}

TEST(MeshSimplify, FlatGridBecomesAFewTrianglesWithItsOutlineKept) {
    const MeshData in = grid(40, 4.0f);
    ASSERT_EQ(in.triangleCount(), 3200u);
    const MeshData out = simplified(in, {.maxError = 0.001f});
    EXPECT_LE(out.triangleCount(), 8u);
    EXPECT_GE(out.triangleCount(), 2u);
    EXPECT_NEAR(area(out), 16.0f, 1e-3f);
    EXPECT_EQ(out.bounds.min, in.bounds.min);
    EXPECT_EQ(out.bounds.max, in.bounds.max);
    // Its open border still runs round the whole square, on the square.
    float outline = 0.0f;
    for (const auto& [a, b] : seamEdges(out)) {
        outline += glm::distance(a, b);
        const bool onSide =
            (a.x == b.x && (a.x == 0.0f || a.x == 4.0f)) || (a.z == b.z && (a.z == 0.0f || a.z == 4.0f));
        EXPECT_TRUE(onSide) << a.x << "," << a.z << " to " << b.x << "," << b.z;
    }
    EXPECT_NEAR(outline, 16.0f, 1e-4f);
    forEachTriangle(out, [](const vec3& a, const vec3& b, const vec3& c) {
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);  // none flipped
    });
    EXPECT_EQ(inventedVertices(in, out), 0);
    EXPECT_LE(out.vertexCount(), 3 * out.triangleCount());  // the removed vertices are gone
    EXPECT_EQ(out.uvs.size(), out.vertexCount());
    EXPECT_EQ(out.colours.size(), out.vertexCount());
}

// A curved closed surface at several tolerances: it loses most of its triangles, stays closed,
// and neither surface strays from the other by more than the tolerance.
TEST(MeshSimplify, SphereStaysWithinTheErrorAndLosesMostTriangles) {
    const MeshData in = seamedSphere(1.0f, 24, 48);
    struct Case {
        float maxError, mostKept;
    };
    for (const Case c : {Case{0.005f, 0.8f}, Case{0.01f, 0.5f}, Case{0.04f, 0.25f}}) {
        const MeshData out = simplified(in, {.maxError = c.maxError});
        EXPECT_LT(float(out.triangleCount()), c.mostKept * float(in.triangleCount())) << c.maxError;
        // Within the error at the input's vertices; between them the input's own faces are chords.
        EXPECT_LT(twoWayDistance(in, out), c.maxError * 1.1f) << c.maxError;
        EXPECT_EQ(testing::unmatchedEdges(out), 0) << c.maxError;
        EXPECT_EQ(testing::triangleStats(out).degenerate, 0) << c.maxError;
        EXPECT_EQ(inventedVertices(in, out), 0) << c.maxError;
        // The uv seam still lies on its half-plane (x >= 0, z = 0), from pole to pole; the
        // poles, with a vertex for each column, are seams all round.
        float seam = 0.0f;
        for (const auto& [a, b] : seamEdges(out)) {
            if (std::abs(a.y) == 1.0f || std::abs(b.y) == 1.0f) continue;
            EXPECT_TRUE(a.z == 0.0f && b.z == 0.0f && a.x >= 0.0f && b.x >= 0.0f) << c.maxError;
            seam += glm::distance(a, b);
        }
        EXPECT_GT(seam, 2.0f) << c.maxError;  // a semicircle's chords, short of the pole rings
    }
}

/// Square metres of the triangles for which `inside(submesh, uv of a corner)` holds.
float areaWhere(const MeshData& mesh, const std::function<bool(const Submesh&, vec2)>& inside) {
    float sum = 0.0f;
    for (const Submesh& s : mesh.submeshes)
        for (std::size_t t = 0; t < s.indices.size(); t += 3) {
            const vec3 a = mesh.positions[s.indices[t]], b = mesh.positions[s.indices[t + 1]],
                       c = mesh.positions[s.indices[t + 2]];
            if (inside(s, mesh.uvs[s.indices[t]])) sum += 0.5f * glm::length(glm::cross(b - a, c - a));
        }
    return sum;
}

// Seams and material borders round an L-shaped corner of a flat grid, which otherwise would
// collapse to a couple of triangles: their lines come out exactly where they were, whole, the
// corner where they turn included, and each side keeps its area.
TEST(MeshSimplify, SeamsAndMaterialBordersKeepTheirLines) {
    // The corner square from (0.7, 0.7) to (2, 2) of a 2 m grid.
    auto inCorner = [](vec2 c) { return c.x > 0.7f && c.y > 0.7f; };
    auto onCornerLine = [](const vec3& a, const vec3& b) {
        auto near = [](float p) { return std::abs(p - 0.7f) < 1e-5f; };
        return (near(a.x) && near(b.x) && a.z >= 0.7f - 1e-5f && b.z >= 0.7f - 1e-5f) ||
               (near(a.z) && near(b.z) && a.x >= 0.7f - 1e-5f && b.x >= 0.7f - 1e-5f);
    };
    auto onSquare = [](const vec3& a, const vec3& b) {
        auto side = [](float p, float q) { return p == q && (p == 0.0f || p == 2.0f); };
        return side(a.x, b.x) || side(a.z, b.z);
    };
    struct Case {
        const char* name;
        MeshData mesh;
        std::function<bool(const Submesh&, vec2)> inside;
    };
    const std::vector<Case> cases = {
        {"uv seam", grid(20, 2.0f, {}, inCorner), [](const Submesh&, vec2 uv) { return uv.x > 1.2f; }},
        {"material border", grid(20, 2.0f, [&](vec2 c) { return inCorner(c) ? "trim" : "paint"; }),
         [](const Submesh& s, vec2) { return s.material == "trim"; }},
    };
    for (const Case& c : cases) {
        const MeshData out = simplified(c.mesh, {.maxError = 0.001f});
        EXPECT_LT(out.triangleCount(), c.mesh.triangleCount() / 10) << c.name;
        EXPECT_NEAR(area(out), 4.0f, 1e-3f) << c.name;
        EXPECT_NEAR(areaWhere(out, c.inside), 1.3f * 1.3f, 1e-3f) << c.name;
        float length = 0.0f;
        for (const auto& [a, b] : seamEdges(out)) {
            EXPECT_TRUE(onSquare(a, b) || onCornerLine(a, b))
                << c.name << ": " << a.x << "," << a.z << " to " << b.x << "," << b.z;
            length += glm::distance(a, b);
        }
        EXPECT_NEAR(length, 8.0f + 2.6f, 1e-3f) << c.name;
        EXPECT_EQ(inventedVertices(c.mesh, out), 0) << c.name;
        ASSERT_EQ(out.submeshes.size(), c.mesh.submeshes.size()) << c.name;
        for (std::size_t s = 0; s < out.submeshes.size(); ++s)
            EXPECT_EQ(out.submeshes[s].material, c.mesh.submeshes[s].material) << c.name;
    }
}

/// Ground 30 m across raised by `height`(x, z).
MeshData heightField(const std::function<float(float, float)>& height) {
    MeshData mesh = grid(60, 30.0f);
    for (vec3& p : mesh.positions)
        p.y = height(p.x, p.z);
    computeSmoothNormals(mesh);
    return mesh;
}

/// Hills up to 1.5 m with a ripple on them.
float hillHeight(float x, float z) {
    return 1.5f * std::sin(x * 0.45f) * std::cos(z * 0.3f) + 0.3f * std::sin(x * 1.7f + z * 1.1f);
}

TEST(MeshSimplify, NoFaceFlipsOrTurnsOverEvenAtALargeError) {
    // Hills up to 1.5 m; flat terraces 0.4 m apart, whose flat parts never stray however the
    // faces fold.
    const MeshData hills = heightField(hillHeight);
    const MeshData terraces = heightField([](float x, float z) { return 0.4f * std::floor((x + z) / 7.0f); });
    struct Case {
        const char* name;
        const MeshData& mesh;
        float maxError;
    };
    for (const Case& c : {Case{"hills", hills, 0.1f}, Case{"hills", hills, 0.5f}, Case{"hills", hills, 5.0f},
                          Case{"terraces", terraces, 0.01f}}) {
        const MeshData out = simplified(c.mesh, {.maxError = c.maxError});
        EXPECT_LT(out.triangleCount(), c.mesh.triangleCount() / 2) << c.name << " " << c.maxError;
        EXPECT_EQ(testing::triangleStats(out).degenerate, 0) << c.name << " " << c.maxError;
        // A height field seen from above: every face still looks up.
        int facingDown = 0;
        forEachTriangle(out, [&](const vec3& a, const vec3& b, const vec3& cc) {
            facingDown += glm::cross(b - a, cc - a).y < 0.0f;
        });
        EXPECT_EQ(facingDown, 0) << c.name << " " << c.maxError;
        EXPECT_EQ(out.bounds.min.x, 0.0f);
        EXPECT_EQ(out.bounds.max.z, 30.0f);
    }
}

// Tiles of one ground simplified apart, each to its own error: with their open borders kept,
// every tile keeps its outline vertex for vertex, so neighbours at different levels still meet.
TEST(MeshSimplify, KeptOpenBordersLetTilesSimplifiedApartStillMeet) {
    using Edge = std::tuple<float, float, float, float, float, float>;
    const auto outline = [](const MeshData& mesh) {
        std::multiset<Edge> edges;
        for (const auto& [a, b] : seamEdges(mesh))
            edges.insert({a.x, a.y, a.z, b.x, b.y, b.z});
        return edges;
    };
    const std::vector<MeshData> tiles = splitIntoTiles(heightField(hillHeight), 10.0f);
    ASSERT_EQ(tiles.size(), 9u);
    int straightened = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const MeshData& tile = tiles[i];
        const float maxError = i % 2 ? 0.5f : 0.05f;
        const MeshData kept = simplified(tile, {.maxError = maxError, .keepOpenBorders = true});
        EXPECT_LT(kept.triangleCount(), tile.triangleCount() * 2 / 3) << i;
        EXPECT_EQ(outline(kept), outline(tile)) << i;
        straightened += outline(simplified(tile, {.maxError = maxError})) != outline(tile);
    }
    EXPECT_GT(straightened, 0);  // left free, the outlines lose vertices
}

TEST(MeshSimplify, StopsAtTheTargetShareButNeverPastTheError) {
    const MeshData in = seamedSphere(1.0f, 24, 48);
    const float count = float(in.triangleCount());
    struct Case {
        float maxError, targetRatio, least, most;
    };
    for (const Case c : {Case{1.0f, 0.5f, 0.48f, 0.5f}, Case{1.0f, 0.2f, 0.18f, 0.2f},
                         Case{0.0f, 0.5f, 1.0f, 1.0f}, Case{0.01f, 0.01f, 0.1f, 0.5f}}) {
        const MeshData out = simplified(in, {.maxError = c.maxError, .targetRatio = c.targetRatio});
        EXPECT_GE(float(out.triangleCount()), c.least * count) << c.maxError << " " << c.targetRatio;
        EXPECT_LE(float(out.triangleCount()), c.most * count) << c.maxError << " " << c.targetRatio;
        EXPECT_EQ(testing::unmatchedEdges(out), 0);
    }
}

TEST(MeshSimplify, OddInputsGiveSensibleMeshes) {
    MeshData degenerate = grid(6, 1.0f);
    degenerate.submeshes[0].indices.insert(degenerate.submeshes[0].indices.end(), {0, 1, 2, 3, 3, 4});
    // Three sheets sharing one edge (x = 0): an edge with three faces.
    MeshData book;
    MeshBuilder b(book);
    for (float turn : {0.0f, 120.0f, 240.0f})
        b.append(grid(4, 1.0f), placement(vec3(0), engine::eulerToQuat(vec3(0, 0, turn))));
    MeshData single;
    MeshBuilder one(single);
    const std::uint32_t first = one.vertex({0, 0, 0});
    one.vertex({0, 0, 1});
    one.vertex({1, 0, 0});
    one.triangle(first, first + 1, first + 2);
    MeshData noTangentsNoColours = grid(6, 1.0f);
    noTangentsNoColours.colours.clear();
    MeshData withTangents = grid(6, 1.0f);
    computeTangents(withTangents);
    struct Case {
        const char* name;
        MeshData mesh;
        std::size_t most, least;
    };
    const std::vector<Case> cases = {{"empty", {}, 0, 0},
                                     {"degenerate faces", degenerate, 8, 2},
                                     {"single triangle", single, 1, 1},
                                     {"three faces on an edge", book, 30, 6},
                                     {"no colours", noTangentsNoColours, 8, 2},
                                     {"tangents", withTangents, 8, 2}};
    for (const Case& c : cases) {
        const MeshData out = simplified(c.mesh, {.maxError = 0.01f});
        EXPECT_LE(out.triangleCount(), c.most) << c.name;
        EXPECT_GE(out.triangleCount(), c.least) << c.name;
        for (const Submesh& s : out.submeshes)
            for (std::uint32_t i : s.indices)
                EXPECT_LT(i, out.vertexCount()) << c.name;
        EXPECT_EQ(out.tangents.size(), c.mesh.tangents.empty() ? 0 : out.vertexCount()) << c.name;
        EXPECT_EQ(out.colours.size(), c.mesh.colours.empty() ? 0 : out.vertexCount()) << c.name;
        EXPECT_EQ(out.normals.size(), out.vertexCount()) << c.name;
        EXPECT_EQ(testing::triangleStats(out).degenerate, 0) << c.name;
    }
}

// The game's own meshes: closed parts stay closed, nothing is invented, and the same mesh always
// simplifies the same way, since races are replayed exactly.
TEST(MeshSimplify, GameMeshesStayWholeAndCameOutTheSameEachTime) {
    const CarMeshes car = buildCarBody(loadCarShape(testing::assetPath("cars/hatchback.json")));
    struct Case {
        std::string name;
        MeshData mesh;
        float mostKept;  // share of the triangles; flat-shaded props split every corner and keep all
    };
    std::vector<Case> cases = {{"body", car.body, 0.25f},
                               {"cabin", car.cabin, 0.25f},
                               {"tyre", car.tyre, 0.25f},
                               {"rim", car.rims[0], 0.8f},
                               {"tyre_stack", buildSceneryMesh("tyre_stack"), 0.8f}};
    for (const char* name : {"broadleaf_tree", "bush", "rock", "grandstand"})
        cases.push_back({name, buildSceneryMesh(name), 1.0f});
    for (const auto& [name, in, mostKept] : cases) {
        const MeshData out = simplified(in, {.maxError = 0.02f});
        EXPECT_LE(float(out.triangleCount()), mostKept * float(in.triangleCount())) << name;
        EXPECT_LE(testing::unmatchedEdges(out), testing::unmatchedEdges(in)) << name;
        EXPECT_EQ(testing::triangleStats(out).degenerate, 0) << name;
        EXPECT_EQ(inventedVertices(in, out), 0) << name;
        const MeshData again = simplified(in, {.maxError = 0.02f});
        EXPECT_EQ(again.positions, out.positions) << name;
        EXPECT_EQ(again.uvs, out.uvs) << name;
        ASSERT_EQ(again.submeshes.size(), out.submeshes.size()) << name;
        for (std::size_t s = 0; s < out.submeshes.size(); ++s)
            EXPECT_EQ(again.submeshes[s].indices, out.submeshes[s].indices) << name;
    }
}

}  // namespace
}  // namespace content
