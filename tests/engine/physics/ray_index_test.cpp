// The grids rays go through: a static mesh's triangle grid must find the hit the physics
// library's own mesh tree finds (to within the library build's rounding), and the grid of static colliders
// must follow colliders that are added, moved and removed.
#include "engine/physics/triangle_grid.h"
#include "physics_fixture.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace engine::test {
namespace {

/// Rolling ground of 40 x 40 quads of 5 m, with a wall standing on it and a ledge over it.
struct Terrain {
    std::vector<float> positions;
    std::vector<int> triangles;

    Terrain() {
        constexpr int n = 40;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) {
                const float px = float(x) * 5.0f - 100.0f, pz = float(z) * 5.0f - 100.0f;
                positions.insert(positions.end(),
                                 {px, 2.0f * std::sin(px * 0.05f) * std::cos(pz * 0.07f), pz});
            }
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        quad({-30, -5, 10}, {30, -5, 10}, {30, 8, 10}, {-30, 8, 10});                // a wall across z = 10
        quad({-20, 1.5f, -40}, {20, 1.5f, -40}, {20, 1.5f, -20}, {-20, 1.5f, -20});  // a ledge
    }
    void quad(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d) {
        const int first = int(positions.size() / 3);
        for (const btVector3* p : {&a, &b, &c, &d})
            positions.insert(positions.end(), {p->x(), p->y(), p->z()});
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
};

struct NearestOnTree : btTriangleRaycastCallback {
    using btTriangleRaycastCallback::btTriangleRaycastCallback;
    btVector3 normal{0, 0, 0};
    bool hit = false;
    btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
        normal = n;
        hit = true;
        return fraction;
    }
};

TEST(TriangleGrid, FindsTheNearestHitTheMeshTreeFinds) {
    Terrain terrain;
    btTriangleIndexVertexArray array(int(terrain.triangles.size() / 3), terrain.triangles.data(),
                                     3 * sizeof(int), int(terrain.positions.size() / 3),
                                     terrain.positions.data(), 3 * sizeof(float));
    btBvhTriangleMeshShape tree(&array, true);
    TriangleGrid grid;
    grid.build(terrain.positions, terrain.triangles);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-110.0f, 110.0f), height(-4.0f, 6.0f), unit(-1.0f, 1.0f);
    int hits = 0;
    for (int i = 0; i < 6000; ++i) {
        const btVector3 from(across(random), height(random), across(random));
        btVector3 to;
        switch (i % 3) {
            case 0:  // a wheel's short ray down
                to = from + btVector3(unit(random) * 0.05f, -1.5f, unit(random) * 0.05f);
                break;
            case 1:  // a sensor's ray across the ground
                to = from + btVector3(unit(random), unit(random) * 0.02f, unit(random)).normalized() * 60.0f;
                break;
            default:
                to = from + btVector3(unit(random), unit(random), unit(random)) * 150.0f;
                break;
        }
        NearestOnTree expected(from, to);
        tree.performRaycast(&expected, from, to);
        btScalar fraction = 1;
        btVector3 normal;
        int triangle = -1;
        const bool found = grid.raycast(from, to, fraction, normal, triangle);
        ASSERT_EQ(found, expected.hit) << "ray " << i;
        if (!found) continue;
        ++hits;
        // The grid does the library's arithmetic, but the library may be built to fuse multiplies
        // and adds (Debian's arm64 build is), which rounds its plane distances differently: the
        // two hits must then lie within a few rounding steps of the coordinates of each other
        // across the triangle's plane.
        const btScalar crossing = std::abs((to - from).dot(expected.normal.normalized()));
        const btScalar rounding =
            4 * std::numeric_limits<btScalar>::epsilon() * (from.length() + to.length());
        ASSERT_LE(std::abs(fraction - expected.m_hitFraction) * crossing, rounding)
            << "ray " << i << ": " << fraction << " against " << expected.m_hitFraction;
        // A ray through a shared edge may be given either triangle's normal.
        EXPECT_GT(normal.dot(expected.normal), 0.99f) << "ray " << i;
        EXPECT_GE(triangle, 0);
    }
    EXPECT_GT(hits, 1000);  // many rays meet the ground
}

TEST(TriangleGrid, ANearerHitAlreadyFoundIsKept) {
    Terrain terrain;
    TriangleGrid grid;
    grid.build(terrain.positions, terrain.triangles);
    const btVector3 from(0, 20, 0), to(0, -20, 0);
    btScalar fraction = 1;
    btVector3 normal;
    int triangle = -1;
    ASSERT_TRUE(grid.raycast(from, to, fraction, normal, triangle));
    EXPECT_NEAR(fraction, 0.5f, 0.001f);  // the ground at the origin is at height 0
    EXPECT_GT(normal.y(), 0.99f);
    btScalar nearer = 0.25f;
    EXPECT_FALSE(grid.raycast(from, to, nearer, normal, triangle));
    EXPECT_EQ(nearer, 0.25f);
}

// Contacts take their triangles from the grid: a box must get every triangle that reaches into
// it, each once, and none whose bounds miss it; also boxes reaching past the mesh.
TEST(TriangleGrid, ABoxGetsEachTriangleReachingIntoItOnce) {
    Terrain terrain;
    TriangleGrid grid;
    grid.build(terrain.positions, terrain.triangles);
    const auto corner = [&](int t, int j) {
        const float* p = &terrain.positions[std::size_t(terrain.triangles[std::size_t(t * 3 + j)]) * 3];
        return btVector3(p[0], p[1], p[2]);
    };
    const auto inside = [](const btVector3& p, const btVector3& lo, const btVector3& hi) {
        return p.x() >= lo.x() && p.x() <= hi.x() && p.y() >= lo.y() && p.y() <= hi.y() && p.z() >= lo.z() &&
               p.z() <= hi.z();
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-130.0f, 130.0f), size(0.1f, 12.0f), height(-6.0f, 10.0f);
    int reached = 0;
    for (int n = 0; n < 300; ++n) {
        const btVector3 lo(place(random), height(random), place(random));
        const btVector3 hi = lo + btVector3(size(random), size(random) * 0.5f, size(random));
        std::vector<int> got;
        grid.forEachOverlapping(lo, hi, [&](int index, const btVector3* corners) {
            got.push_back(index);
            EXPECT_EQ(corners[0], corner(index, 0));
        });
        std::sort(got.begin(), got.end());
        EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end())
            << "box " << n << ": a triangle twice";
        for (int t = 0; t < grid.triangleCount(); ++t) {
            const btVector3 a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
            btVector3 tlo = a, thi = a;
            tlo.setMin(b), tlo.setMin(c), thi.setMax(b), thi.setMax(c);
            const bool bounds = inside(tlo.lerp(thi, 0.5f), lo - (thi - tlo) * 0.5f, hi + (thi - tlo) * 0.5f);
            bool reaches = false;  // a point of the triangle, on a fine lattice, lies in the box
            for (int i = 0; i <= 16 && !reaches; ++i)
                for (int j = 0; i + j <= 16 && !reaches; ++j)
                    reaches = inside(a + (b - a) * (float(i) / 16) + (c - a) * (float(j) / 16), lo, hi);
            const bool visited = std::binary_search(got.begin(), got.end(), t);
            reached += reaches;
            EXPECT_TRUE(visited || !reaches) << "box " << n << " triangle " << t << " reaches in";
            EXPECT_TRUE(bounds || !visited) << "box " << n << " triangle " << t << " lies apart";
        }
    }
    EXPECT_GT(reached, 300);  // boxes meeting the ground, the wall or the ledge
}

TEST(TriangleGrid, BrokenIndicesAndEmptyMeshesAreNeverHit) {
    TriangleGrid grid;
    grid.build({}, {});
    btScalar fraction = 1;
    btVector3 normal;
    int triangle = -1;
    EXPECT_FALSE(grid.raycast({0, 1, 0}, {0, -1, 0}, fraction, normal, triangle));
    const std::vector<float> positions{-1, 0, -1, 1, 0, -1, 0, 0, 1};
    grid.build(positions, std::vector<int>{0, 1, 7});
    EXPECT_FALSE(grid.raycast({0, 1, 0}, {0, -1, 0}, fraction, normal, triangle));
}

// A mesh on a moved, turned and scaled object is met where it stands.
TEST_F(PhysicsTest, ARayMeetsAMeshColliderInItsObjectsFrame) {
    Object& o = object("Ramp", vec3(50, 2, -30));
    o.transform().setEulerAngles(vec3(0, 90, 0));
    o.transform().setLocalScale(vec3(2.0f));
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 1, 5}, {-5, 1, 5}};  // rises 1 m over 10 m along its z
    mesh.indices = {0, 2, 1, 0, 3, 2};
    steps(1);
    // The object's z points along world +x: 4 m past its centre along x the ramp, twice its size,
    // is 1.4 m up.
    auto hit = physics().raycast(vec3(54, 10, -30), vec3(0, -1, 0), 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), "Ramp");
    EXPECT_NEAR(hit->point.y, 3.4f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -0.0995f, 1e-3f);  // the slope faces back along -x
    EXPECT_GT(hit->normal.y, 0.99f);
    EXPECT_FALSE(physics().raycast(vec3(54, 10, -50), vec3(0, -1, 0), 20.0f)) << "off the ramp's side";
}

// A mesh switched off and on keeps its shape only while it still fits: the ray meets the new
// slope after the vertices change, and the new size after the object's scale changes.
TEST_F(PhysicsTest, AMeshSwitchedOffAndOnIsMetAsItNowIs) {
    Object& o = object("Ramp", vec3(0, 0, 0));
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 2, 5}, {-5, 2, 5}};  // rises 2 m over 10 m along z
    mesh.indices = {0, 2, 1, 0, 3, 2};
    const auto heightAt = [&](float z) {
        auto hit = physics().raycast(vec3(0, 20, z), vec3(0, -1, 0), 40.0f);
        return hit ? hit->point.y : -1.0f;
    };
    steps(1);
    EXPECT_NEAR(heightAt(0), 1.0f, 1e-3f);
    struct Case {
        const char* change;
        void (*apply)(Object&, MeshCollider&);
        float z, height;
    };
    const Case cases[] = {
        {"nothing", [](Object&, MeshCollider&) {}, 0.0f, 1.0f},
        {"vertices", [](Object&, MeshCollider& m) { m.vertices[2].y = m.vertices[3].y = 4.0f; }, 0.0f, 2.0f},
        {"scale", [](Object& ramp, MeshCollider&) { ramp.transform().setLocalScale(vec3(2.0f)); }, 8.0f,
         7.2f},
    };
    for (const Case& c : cases) {
        o.setActive(false);
        steps(1);
        EXPECT_LT(heightAt(c.z), 0.0f) << c.change << ": met while switched off";
        c.apply(o, mesh);
        o.setActive(true);
        steps(1);
        EXPECT_NEAR(heightAt(c.z), c.height, 1e-3f) << c.change;
    }
}

// More colliders than the grid takes in without laying itself again, some switched off and
// some moved afterwards: each ray finds exactly the colliders that are there.
TEST_F(PhysicsTest, TheGridOfStaticCollidersFollowsAddsMovesAndRemovals) {
    std::vector<Object*> posts;
    for (int i = 0; i < 80; ++i) {
        Object& o = object("Post " + std::to_string(i), vec3(float(i) * 6.0f, 0.5f, 0));
        box(o, vec3(1));
        posts.push_back(&o);
    }
    steps(3);
    for (int i = 0; i < 80; i += 3)
        posts[std::size_t(i)]->setActive(false);
    for (int i = 1; i < 80; i += 5)
        posts[std::size_t(i)]->transform().setPosition(vec3(float(i) * 6.0f, 0.5f, 40.0f));
    steps(1);
    for (int i = 0; i < 80; ++i) {
        const bool off = i % 3 == 0, moved = i % 5 == 1;
        const float x = float(i) * 6.0f;
        auto atHome = physics().raycast(vec3(x, 5, 0), vec3(0, -1, 0), 10.0f);
        auto away = physics().raycast(vec3(x, 5, 40), vec3(0, -1, 0), 10.0f);
        EXPECT_EQ(bool(atHome), !off && !moved) << i;
        EXPECT_EQ(bool(away), !off && moved) << i;
        if (atHome) {
            EXPECT_EQ(&atHome->object(), posts[std::size_t(i)]);
        }
    }
    // Along the row, past the switched-off first post, the second is the nearest.
    auto along = physics().raycast(vec3(-10, 0.5f, 0), vec3(1, 0, 0), 1000.0f);
    ASSERT_TRUE(along);
    EXPECT_EQ(&along->object(), posts[2]);
    posts[0]->setActive(true);
    steps(1);
    along = physics().raycast(vec3(-10, 0.5f, 0), vec3(1, 0, 0), 1000.0f);
    ASSERT_TRUE(along);
    EXPECT_EQ(&along->object(), posts[0]);

    // The rest come back, some of them moved while off, after a newcomer took a free slot: each
    // is met where it now stands and nowhere else.
    Object& newcomer = object("Newcomer", vec3(3.0f, 0.5f, 80.0f));
    box(newcomer, vec3(1));
    for (int i = 3; i < 80; i += 3) {
        if (i % 6 == 0) posts[std::size_t(i)]->transform().setPosition(vec3(float(i) * 6.0f, 0.5f, -40.0f));
        posts[std::size_t(i)]->setActive(true);
    }
    steps(1);
    for (int i = 3; i < 80; i += 3) {
        const float x = float(i) * 6.0f;
        const bool moved = i % 6 == 0, movedBefore = i % 5 == 1;
        auto atHome = physics().raycast(vec3(x, 5, 0), vec3(0, -1, 0), 10.0f);
        auto away = physics().raycast(vec3(x, 5, -40), vec3(0, -1, 0), 10.0f);
        EXPECT_EQ(bool(atHome), !moved && !movedBefore) << i;
        EXPECT_EQ(bool(away), moved) << i;
        if (atHome) {
            EXPECT_EQ(&atHome->object(), posts[std::size_t(i)]);
        }
    }
    auto atNewcomer = physics().raycast(vec3(3, 5, 80), vec3(0, -1, 0), 10.0f);
    ASSERT_TRUE(atNewcomer);
    EXPECT_EQ(&atNewcomer->object(), &newcomer);
}

}  // namespace
}  // namespace engine::test
