#include "physics_fixture.h"

namespace engine::test {
namespace {

struct RayCase {
    const char* name;
    LayerMask mask;
    bool includeTriggers;
    const char* expected;  // object hit, or "" for none
};

class RayTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
  protected:
    // Along +z from the origin: a trigger, a box on "Ignore Raycast", a box on layer 8, a car
    // part on a child of a body on layer 0.
    RayTest() {
        box(object("Sensor", vec3(0, 0, 5)), vec3(1)).setTrigger(true);
        Object& hidden = object("Hidden", vec3(0, 0, 8));
        hidden.setLayer(kIgnoreRaycastLayer);
        box(hidden, vec3(1));
        Object& fence = object("Fence", vec3(0, 0, 11));
        fence.setLayer(8);
        box(fence, vec3(1));
        Object& car = object("Car", vec3(0, 0, 14));
        car.setTag("Racer");
        RigidBody& rb = body(car);
        rb.useGravity = false;
        box(car, vec3(0.2f));  // off the ray's line, so the ray reaches the bumper
        car.transform().setPosition(vec3(0, 1, 14));
        Object& bumper = object("Bumper", vec3(0, -1, 0), &car);
        bumper.setTag("Untagged");
        box(bumper, vec3(1));
    }
};

TEST_P(RayTest, MasksAndTriggersChooseTheNearestHit) {
    const RayCase& k = GetParam();
    auto hit = physics().raycast(vec3(0), vec3(0, 0, 1), 100.0f, k.mask, k.includeTriggers);
    if (std::string(k.expected).empty()) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().name(), k.expected);
    const float front = hit->object().transform().position().z - 0.5f;
    EXPECT_NEAR(hit->distance, front, 1e-3f);
    EXPECT_NEAR(hit->point.z, front, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->collider->isTrigger(), std::string(k.expected) == "Sensor");
}

INSTANTIATE_TEST_SUITE_P(Masks, RayTest,
                         ::testing::Values(RayCase{"Default", kDefaultRaycastLayers, true, "Sensor"},
                                           RayCase{"NoTriggers", kDefaultRaycastLayers, false, "Fence"},
                                           RayCase{"Everything", kAllLayers, false, "Hidden"},
                                           RayCase{"NotLayer8", kDefaultRaycastLayers & ~layerBit(8), false,
                                                   "Bumper"},
                                           RayCase{"OnlyLayer8", layerBit(8), true, "Fence"},
                                           RayCase{"OnlyLayer5", layerBit(5), true, ""}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RayTest, AHitNamesItsTagRootAndBody) {
    auto hit = physics().raycast(vec3(0), vec3(0, 0, 1), 100.0f, kDefaultRaycastLayers & ~layerBit(8), false);
    ASSERT_TRUE(hit);
    Object* car = scene().findObject("Car");
    EXPECT_EQ(hit->tag(), "Untagged");
    EXPECT_EQ(&hit->root(), car);
    EXPECT_EQ(hit->rigidBody, car->getComponent<RigidBody>());
    EXPECT_FALSE(physics().raycast(vec3(0), vec3(0, 0, 1), 4.0f, kAllLayers, true)) << "beyond maxDistance";
}

// Iterative convex casts lose precision on very large boxes; wheels must never fall through a
// big ground slab for a step.
TEST_F(PhysicsTest, RaysNeverMissAVeryLargeBox) {
    box(object("Ground", vec3(0, -0.5f, 0)), vec3(1800.0f, 1.0f, 2400.0f));
    steps(1);
    int misses = 0;
    float worst = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const vec3 origin((i % 50) * 17.3f - 430.0f, 0.45f + (i % 7) * 0.11f, (i / 50) * 23.9f - 470.0f);
        auto hit = physics().raycast(origin, vec3(0, -1, 0), 1.5f, kDefaultRaycastLayers, false);
        if (!hit) {
            ++misses;
            continue;
        }
        worst = std::max(worst, std::abs(hit->distance - origin.y));
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, 1e-3f) << "hit distance off by this much, metres";
}

// Still colliders keep their bounds between steps; one moved by its transform after it settled,
// or by its parent's, is found where it went, by rays and by a falling ball, and no longer where
// it was.
TEST_F(PhysicsTest, AStaticColliderMovedAfterSettlingIsMetWhereItWent) {
    Object& stand = object("Stand", vec3(0, 0, 0));
    Object& wall = object("Wall", vec3(0, 0, 0));
    wall.transform().setParent(&stand.transform());
    box(wall, vec3(2, 2, 2));
    steps(5);
    ASSERT_TRUE(physics().raycast(vec3(0, 5, 0), vec3(0, -1, 0), 10.0f));
    wall.transform().setPosition(vec3(30, 0, 0));
    Object& ball = object("Ball", vec3(30, 3, 0));
    body(ball);
    this->ball(ball);
    steps(60);
    EXPECT_FALSE(physics().raycast(vec3(0, 5, 0), vec3(0, -1, 0), 10.0f)) << "still hit where it was";
    auto hit = physics().raycast(vec3(30, 5, 0.7f), vec3(0, -1, 0), 10.0f, kDefaultRaycastLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->object(), &wall);
    EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.05f) << "the ball rests on the moved box";
    stand.transform().setPosition(vec3(0, 0, 40));
    steps(1);
    hit = physics().raycast(vec3(30, 5, 40.7f), vec3(0, -1, 0), 10.0f, kDefaultRaycastLayers, false);
    ASSERT_TRUE(hit) << "moved with its parent";
    EXPECT_EQ(&hit->object(), &wall);
}

// Rays keep the bounds of bodies between poses: a body put somewhere else between steps, and one
// that moved in a step, is met where it is and no longer where it was.
TEST_F(PhysicsTest, ABodyMovedBetweenRaysIsMetWhereItIs) {
    Object& crate = object("Crate", vec3(0, 0, 0));
    box(crate, vec3(1));
    RigidBody& b = body(crate);
    b.useGravity = false;
    steps(1);
    const auto hitsAt = [&](float x) {
        auto hit = physics().raycast(vec3(x, 5, 0), vec3(0, -1, 0), 10.0f);
        return hit && &hit->object() == &crate;
    };
    ASSERT_TRUE(hitsAt(0));
    b.setPosition(vec3(20, 0, 0));
    EXPECT_FALSE(hitsAt(0)) << "put elsewhere, before any step";
    EXPECT_TRUE(hitsAt(20));
    b.setVelocity(vec3(0, 0, 50));  // a metre a step
    steps(10);
    EXPECT_FALSE(hitsAt(20)) << "after moving in steps";
    auto hit = physics().raycast(vec3(20, 5, 10), vec3(0, -1, 0), 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->object(), &crate);
}

// A body of several boxes: the ray names the part it meets first, and its body.
TEST_F(PhysicsTest, ARayNamesThePartOfABodyItMeetsFirst) {
    Object* root = nullptr;
    BoxCollider *near = nullptr, *far = nullptr;
    world.build([&] {
        root = &object("Train", vec3(0, 0, 10));
        body(*root).useGravity = false;
        far = &box(object("Far", vec3(0, 0, 3), root), vec3(1));
        near = &box(object("Near", vec3(0, 0, -3), root), vec3(1));
        return 0;
    });
    steps(1);
    auto hit = physics().raycast(vec3(0, 0, 0), vec3(0, 0, 1), 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
    EXPECT_EQ(hit->rigidBody, root->getComponent<RigidBody>());
    hit = physics().raycast(vec3(0, 0, 20), vec3(0, 0, -1), 50.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    EXPECT_NEAR(hit->normal.z, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
