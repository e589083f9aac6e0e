#include "physics_fixture.h"

namespace engine::test {
namespace {

struct BarrierCase {
    const char* name;
    float thickness;  // metres
    float at;         // x of the barrier's near face
    vec3 size;        // of the body, metres (x along the motion)
};

class BarrierTest : public PhysicsTest, public ::testing::WithParamInterface<BarrierCase> {};

TEST_P(BarrierTest, NothingPassesAThickBarrierAt100MetresASecond) {
    const BarrierCase& k = GetParam();
    box(object("Barrier", vec3(k.at + k.thickness / 2, 0, 0)), vec3(k.thickness, 6, 6));
    Object& dart = object("Dart", vec3(0));
    RigidBody& rb = body(dart, 1200.0f);
    rb.useGravity = false;
    rb.collisionDetection = CollisionDetection::Continuous;
    box(dart, k.size);
    rb.setVelocity(vec3(100, 0, 0));
    auto& log = dart.addComponent<ContactLog>();
    for (int i = 0; i < 50; ++i) {
        steps(1);
        ASSERT_LT(dart.transform().position().x, k.at) << "step " << i;
    }
    EXPECT_EQ(log.count("collision enter"), 1);
}

INSTANTIATE_TEST_SUITE_P(Barriers, BarrierTest,
                         // Steps of 2 m: without a sweep the small body would skip both barriers,
                         // and a car sliding sideways the thin one. Head on, a car reaches back
                         // further than a step and the contacts alone stop it.
                         ::testing::Values(BarrierCase{"Metre", 1.0f, 30.3f, vec3(0.5f)},
                                           BarrierCase{"HalfMetre", 0.5f, 21.3f, vec3(0.5f)},
                                           BarrierCase{"CarSized", 1.0f, 17.7f, vec3(4.2f, 1.0f, 1.8f)},
                                           BarrierCase{"CarSideways", 0.2f, 17.7f, vec3(1.8f, 1.0f, 4.2f)}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PhysicsTest, TheSweepMeetsAWallOfTriangles) {
    // A wall with no thickness, as a track's meshes have, 0.3 m past where the dart ends a step.
    auto& wall = object("Wall", vec3(20.3f, 0, 0)).addComponent<MeshCollider>();
    wall.vertices = {{0, -3, -3}, {0, -3, 3}, {0, 3, 3}, {0, 3, -3}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    Object& dart = object("Dart", vec3(0));
    RigidBody& rb = body(dart, 1200.0f);
    rb.useGravity = false;
    rb.collisionDetection = CollisionDetection::Continuous;
    box(dart, vec3(0.5f));
    rb.setVelocity(vec3(100, 0, 0));
    steps(10);
    ASSERT_NEAR(dart.transform().position().x, 20.0f, 1e-3f);
    steps(1);  // 2 m more would carry it through
    EXPECT_LT(dart.transform().position().x, 20.3f);
}

TEST_F(PhysicsTest, AFastBodyJustAboveTheRoadIsNotPinnedByItsOwnSweep) {
    // The sweep's probe is thicker than the gap under the body, so it touches the road at the
    // start of every step; the body must still travel.
    box(object("Road", vec3(0, -0.5f, 0)), vec3(400, 1, 20));
    Object& car = object("Car", vec3(0, 0.2f, 0));
    RigidBody& rb = body(car, 1200.0f);
    rb.useGravity = false;
    rb.collisionDetection = CollisionDetection::Continuous;
    box(car, vec3(4.2f, 0.3f, 1.8f));
    rb.setVelocity(vec3(60, 0, 0));
    steps(10);
    EXPECT_NEAR(car.transform().position().x, 60.0f * 10 * kStep, 0.5f);
}

TEST_F(PhysicsTest, AFastBodyWithALowCentreOfMassGlidesOverTheSeamsOfAMeshRoad) {
    // A road of 5 m triangle pairs, and a body whose centre of mass sits 5 cm above its floor, as
    // a car's does. The sweep's probe must keep inside the body: one reaching below it would meet
    // the edge of each next triangle and hold the body back every step.
    auto& road = object("Road", vec3(0)).addComponent<MeshCollider>();
    for (int i = 0; i <= 40; ++i) {
        road.vertices.push_back(vec3(float(i) * 5.0f - 10.0f, 0, -10));
        road.vertices.push_back(vec3(float(i) * 5.0f - 10.0f, 0, 10));
    }
    for (std::uint32_t i = 0; i < 40; ++i) {
        const std::uint32_t a = 2 * i;
        road.indices.insert(road.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    Object& car = object("Car", vec3(0, 0.02f, 0));
    RigidBody& rb = body(car, 1200.0f);
    rb.useGravity = false;
    rb.collisionDetection = CollisionDetection::Continuous;
    box(car, vec3(4.2f, 0.5f, 1.8f)).center = vec3(0, 0.25f, 0);
    rb.setCenterOfMass(vec3(0, 0.05f, 0));
    rb.setVelocity(vec3(60, 0, 0));
    steps(50);
    EXPECT_NEAR(car.transform().position().x, 60.0f * 50 * kStep, 0.5f);
    EXPECT_NEAR(car.transform().position().y, 0.02f, 0.01f);
}

TEST_F(PhysicsTest, ABodyFallsOntoAMeshFloorRestsAndLeavesItOnce) {
    // The floor's triangles are looked at only once the falling box comes near them: from 5 m up
    // it must still land, rest, and be told once of the touch and once of the parting.
    auto& floor = object("Floor", vec3(0)).addComponent<MeshCollider>();
    floor.vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    floor.indices = {0, 1, 2, 0, 2, 3};
    Object& crate = object("Crate", vec3(0, 5, 0));
    RigidBody& rb = body(crate, 50.0f);
    box(crate, vec3(1));
    auto& log = crate.addComponent<ContactLog>();
    steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(log.count("collision enter"), 1);
    EXPECT_GT(log.count("collision stay"), 50);
    rb.useGravity = false;
    rb.setVelocity(vec3(0, 3, 0));
    steps(50);
    EXPECT_GT(crate.transform().position().y, 2.5f);
    EXPECT_EQ(log.count("collision exit"), 1);
    EXPECT_EQ(log.count("collision enter"), 1);
}

// Bodies leave the simulation with their object or their own component, and the steps after go on
// with the rest: a collider left without its body stays where it was.
TEST_F(PhysicsTest, BodiesRemovedBetweenStepsLeaveTheRestFalling) {
    std::vector<Object*> crates;
    for (int i = 0; i < 4; ++i) {
        Object& o = object("Crate " + std::to_string(i), vec3(float(i) * 3.0f, 10, 0));
        body(o);
        box(o, vec3(1));
        crates.push_back(&o);
    }
    steps(2);
    scene().destroy(*crates[1]);
    scene().destroy(*crates[2]->getComponent<RigidBody>());
    steps(1);
    const float left = crates[2]->transform().position().y;
    steps(20);
    EXPECT_LT(crates[0]->transform().position().y, 9.0f);
    EXPECT_LT(crates[3]->transform().position().y, 9.0f);
    EXPECT_EQ(crates[2]->transform().position().y, left);
}

struct BlendCase {
    const char* name;
    Interpolation interpolation;
};

class InterpolationTest : public PhysicsTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(InterpolationTest, TransformsShowTheBlendedPoseBetweenSteps) {
    Object& puck = object("Puck", vec3(0));
    RigidBody& rb = body(puck);
    rb.useGravity = false;
    rb.interpolation = GetParam().interpolation;
    ball(puck);
    rb.setVelocity(vec3(1, 0, 0));
    const Time& t = world.time();
    for (int i = 0; i < 40; ++i) {
        world.frame(0.013f);  // frames fall between steps
        if (t.fixedTime < kStep) continue;
        // Interpolated: a step behind the clock, so the last two steps bracket the shown time.
        const double shown =
            GetParam().interpolation == Interpolation::Interpolate ? t.time - kStep : t.fixedTime;
        EXPECT_NEAR(puck.transform().position().x, shown, 1e-4) << "frame " << i;
        EXPECT_NEAR(rb.position().x, t.fixedTime, 1e-4) << "the body itself is where the last step left it";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, InterpolationTest,
                         ::testing::Values(BlendCase{"None", Interpolation::None},
                                           BlendCase{"Interpolate", Interpolation::Interpolate}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PhysicsTest, SetPositionTeleportsWithoutBlendingOrSweeping) {
    box(object("Wall", vec3(5, 0, 0)), vec3(1, 6, 6));
    Object& puck = object("Puck", vec3(0));
    RigidBody& rb = body(puck);
    rb.useGravity = false;
    rb.interpolation = Interpolation::Interpolate;
    rb.collisionDetection = CollisionDetection::Continuous;
    ball(puck);
    rb.setVelocity(vec3(0, 0, 2));
    steps(3);
    rb.setPosition(vec3(10, 0, 0));  // through the wall
    EXPECT_EQ(puck.transform().position(), vec3(10, 0, 0));
    world.frame(0.01f);
    EXPECT_NEAR(puck.transform().position().x, 10.0f, 1e-5f);
    steps(1);
    EXPECT_NEAR(rb.position().x, 10.0f, 1e-5f);
    EXPECT_GT(rb.velocity().z, 1.99f) << "velocity survives a teleport";
    // Moving the transform of a body teleports it the same way.
    puck.transform().setPosition(vec3(-3, 0, 0));
    steps(1);
    EXPECT_NEAR(rb.position().x, -3.0f, 1e-5f);
}

TEST_F(PhysicsTest, MassChangesKeepVelocityAndScaleInertia) {
    Object& crate = object("Crate", vec3(0));
    RigidBody& rb = body(crate, 100.0f);
    rb.useGravity = false;
    rb.angularDrag = 0.0f;
    box(crate, vec3(1, 2, 3));
    steps(1);
    const vec3 inertia = rb.inertiaTensor();
    EXPECT_NEAR(inertia.x, 100.0f / 12.0f * (4 + 9), 0.5f);
    rb.setVelocity(vec3(3, 0, 0));
    rb.mass = 25.0f;
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb.inertiaTensor().x, inertia.x / 4, 1e-3f);
    // The same torque turns it four times as fast.
    rb.addTorque(vec3(0, 10, 0));
    steps(1);
    EXPECT_NEAR(rb.angularVelocity().y, 10.0f / rb.inertiaTensor().y * kStep, 1e-4f);
}

TEST_F(PhysicsTest, DragSlowsAsOneOverOnePlusDragTimesStep) {
    Object& puck = object("Puck", vec3(0));
    RigidBody& rb = body(puck);
    rb.useGravity = false;
    rb.drag = 2.0f;
    ball(puck);
    rb.setVelocity(vec3(10, 0, 0));
    steps(10);
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kStep), 10.0f), 1e-4f);
}

TEST_F(PhysicsTest, TimeScaleZeroHoldsEveryBody) {
    Object& rock = object("Rock", vec3(0, 5, 0));
    body(rock);
    ball(rock);
    world.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i)
        world.frame(0.02f);
    EXPECT_EQ(rock.transform().position(), vec3(0, 5, 0));
}

}  // namespace
}  // namespace engine::test
