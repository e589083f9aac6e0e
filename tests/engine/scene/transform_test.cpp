/*
 * Checks the poses, parent links and version numbers of Transform on a car with a wheel as its
 * child. Poses are set in world or local space and read back in the other, compared by distance
 * within 1e-4 to absorb rounding.
 */
#include "engine/scene/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void expectNear(const vec3& a, const vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f)
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// The references are bound in declaration order: the world must come first, and the car before the
// wheel that is parented to it.
struct Rig {
    World world;
    Object& car = world.activeScene().createObject("Car");
    Object& wheel = world.activeScene().createObject("Wheel", &car.transform());
    Transform& c = car.transform();
    Transform& w = wheel.transform();
};

TEST(Transform, ChildPoseFollowsItsParent) {
    Rig r;
    r.c.setPosition({10, 0, 0});
    r.c.setEulerAngles({0, 90, 0});  // yaw right: forward becomes +x
    r.c.setLocalScale(vec3(2.0f));
    r.w.setLocalPosition({0, 0, 1});
    expectNear(r.c.forward(), {1, 0, 0});
    // The local offset of 1 along z is doubled by the scale and turned to +x: 10 + 2 = 12.
    expectNear(r.w.position(), {12, 0, 0});
    expectNear(r.w.eulerAngles(), {0, 90, 0});
    expectNear(r.c.inverseTransformPoint(r.w.position()), {0, 0, 1});

    r.w.setPosition({10, 0, -4});
    // The world offset of 4 along the car's right is divided by its scale of 2.
    expectNear(r.w.localPosition(), {2, 0, 0});  // the car's right points to world -z
    expectNear(r.w.inverseTransformPoint({10, 0, -4}), {0, 0, 0});
    // The check above has already used the wheel's inverse, so a stale one would show here, where
    // the move by -10 in x puts the wheel at (0, 0, -4).
    r.c.setPosition({0, 0, 0});  // the wheel's remembered inverse goes with the car's move
    expectNear(r.w.inverseTransformPoint({0, 0, -4}), {0, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldOrLocalPose) {
    for (bool worldStays : {true, false}) {
        Rig r;
        Object& trailer = r.world.activeScene().createObject("Trailer");
        trailer.transform().setPosition({0, 0, 5});
        r.w.setLocalPosition({1, 0, 0});
        r.w.setParent(&trailer.transform(), worldStays);
        // Either the wheel stays at (1, 0, 0), or its local (1, 0, 0) is added to the trailer's
        // (0, 0, 5).
        expectNear(r.w.position(), worldStays ? vec3(1, 0, 0) : vec3(1, 0, 5));
        EXPECT_EQ(r.c.childCount(), 0);
        EXPECT_EQ(&r.w.root(), &trailer.transform());
    }
}

TEST(Transform, RefusesCyclesAndReportsVersionsOfAncestorChanges) {
    Rig r;
    const std::uint64_t before = r.w.version();
    r.c.translate({0, 1, 0});
    EXPECT_NE(r.w.version(), before) << "a parent's move changes the child's pose";
    // The wheel is already below the car, so this is refused and the car stays a root.
    r.c.setParent(&r.w);
    EXPECT_EQ(r.c.parent(), nullptr);
    EXPECT_TRUE(r.w.isChildOf(r.c));
    EXPECT_EQ(r.c.find("Wheel"), &r.w);
    EXPECT_EQ(r.c.find("Wheel/Nut"), nullptr);
}

TEST(Transform, RotateAroundAndLookAt) {
    Rig r;
    r.c.setPosition({0, 0, 1});
    r.c.rotateAround(vec3(0), {0, 1, 0}, 90.0f);
    expectNear(r.c.position(), {1, 0, 0});
    r.c.lookAt({1, 0, 5});
    expectNear(r.c.forward(), {0, 0, 1});
    r.c.translate({0, 0, 2});
    expectNear(r.c.position(), {1, 0, 2});
}

}  // namespace
}  // namespace engine
