#include "physics_fixture.h"

namespace engine::test {
namespace {

class WheelTest : public PhysicsTest {};

TEST_F(WheelTest, ParkedCarNeitherCreepsNorJitters) {
    ground();
    Car c = car(vec3(3, kCarRideHeight, -2));
    const vec3 start = c.root->transform().position();
    float drift = 0.0f, vertical = 0.0f;
    for (int i = 0; i < 500; ++i) {  // 10 s
        steps(1);
        drift = std::max(drift, glm::length(c.body->position() - start));
        if (i >= 100) vertical = std::max(vertical, std::abs(c.body->velocity().y));
    }
    EXPECT_LT(drift, 0.001f);
    EXPECT_LT(vertical, 1e-3f) << "still bouncing after 2 s";
    EXPECT_LT(glm::length(c.body->angularVelocity()), 1e-3f);
    for (WheelCollider* w : c.wheels)
        EXPECT_TRUE(w->isGrounded());
}

class DriveTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(DriveTest, DrivenCarReachesTheSpeedItsTorqueGives) {
    // Two driven wheels push with 2T/R less rolling drag; the four wheels' spin adds I/R² each.
    const float torque = GetParam();
    ground();
    Car c = car(vec3(0, kCarRideHeight, 0));
    steps(10);
    c.drive(torque);
    steps(100);  // 2 s
    const WheelCollider& w = *c.wheels[0];
    const float mass = c.body->mass, r = w.radius, spinInertia = 0.5f * w.mass * r * r;
    const float push = 2.0f * torque / r - w.rollingResistance * mass * 9.81f;
    const float expected = push / (mass + 4.0f * spinInertia / (r * r)) * 2.0f;
    EXPECT_NEAR(c.forwardSpeed(), expected, 0.05f * expected);
    // Rolling, not spinning: the driven wheels' surface speed matches the ground.
    EXPECT_NEAR(c.wheels[2]->rpm() * 2.0f * kPi / 60.0f * r, c.forwardSpeed(), 0.1f);
    EXPECT_NEAR(c.body->position().x, 0.0f, 0.01f) << "a straight car drifts sideways";
}

INSTANTIATE_TEST_SUITE_P(Torques, DriveTest, ::testing::Values(150.0f, 300.0f, 600.0f));

TEST_F(WheelTest, QuarteringTheMassAtSpeedKeepsTheCarOnTheGround) {
    ground();
    Car c = car(vec3(0, kCarRideHeight, 0));
    steps(5);
    c.body->setVelocity(vec3(0, 0, 20));
    c.drive(250.0f);  // within the grip of the lightened car too
    steps(50);
    const float before = c.forwardSpeed();
    ASSERT_GT(before, 5.0f);
    c.body->mass *= 0.25f;
    float lowest = 1e9f, highest = -1e9f, climb = 0.0f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        for (WheelCollider* w : c.wheels)
            ASSERT_TRUE(w->isGrounded()) << "step " << i;
        float y = c.body->position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        climb = std::max(climb, c.body->velocity().y);
    }
    EXPECT_LT(highest - lowest, 0.03f);
    EXPECT_LT(climb, 0.1f);
    // 2 s at about four times the acceleration it had.
    EXPECT_GT(c.forwardSpeed(), before + 7.0f) << "a lighter car must pull away harder";
}

class BrakeTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(BrakeTest, BrakesStopTheCarAndNeverReverseIt) {
    const float speed = GetParam();  // m/s along the car's forward, negative rolling back
    ground();
    Car c = car(vec3(0, kCarRideHeight, 0));
    steps(5);
    c.body->setVelocity(vec3(0, 0, speed));
    steps(25);  // the wheels roll up to speed
    c.brake(3000.0f);
    const float sign = speed > 0.0f ? 1.0f : -1.0f;
    float furthest = 0.0f;
    for (int i = 0; i < 250; ++i) {
        steps(1);
        const float travelled = sign * c.body->position().z;
        furthest = std::max(furthest, travelled);
        // The body may rock back on its springs as it stops, but it never rolls back.
        ASSERT_GT(travelled, furthest - 0.005f) << "step " << i;
        for (WheelCollider* w : c.wheels)
            ASSERT_GE(sign * w->rpm(), 0.0f) << "a brake turned a wheel backwards at step " << i;
    }
    EXPECT_NEAR(c.forwardSpeed(), 0.0f, 1e-3f);
    for (WheelCollider* w : c.wheels)
        EXPECT_EQ(w->rpm(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BrakeTest, ::testing::Values(20.0f, 3.0f, -6.0f));

TEST_F(WheelTest, GroundHitAndPoseFollowTheSuspension) {
    ground();
    Car c = car(vec3(0, kCarRideHeight, 0));
    c.wheels[0]->steerAngle = 30.0f;
    steps(20);
    WheelHit hit;
    ASSERT_TRUE(c.wheels[0]->getGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4.0f, 30.0f);
    EXPECT_EQ(&hit.collider->object(), scene().findObject("Ground"));
    // Steered right by 30 degrees: forward leans to +x, sideways stays to the wheel's right.
    EXPECT_NEAR(hit.forwardDir.x, 0.5f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.sidewaysDir, hit.forwardDir), 0.0f, 1e-4f);
    EXPECT_GT(hit.sidewaysDir.x, 0.8f);

    vec3 position;
    quat rotation;
    c.wheels[0]->getWorldPose(position, rotation);
    EXPECT_NEAR(position.y, c.wheels[0]->radius, 2e-3f) << "the wheel sits on the ground";
    EXPECT_NEAR((rotation * vec3(0, 0, 1)).x, 0.5f, 1e-3f);

    c.root->transform().setPosition(vec3(0, 5, 0));  // lifted clear
    steps(1);
    EXPECT_FALSE(c.wheels[0]->getGroundHit(hit));
    EXPECT_EQ(hit.collider, nullptr);
    c.wheels[0]->getWorldPose(position, rotation);
    EXPECT_NEAR(position.y, c.body->position().y - c.wheels[0]->suspensionDistance, 0.05f);
}

TEST(WheelFrictionCurve, RisesToTheExtremumThenSettlesOnTheAsymptote) {
    WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    EXPECT_FLOAT_EQ(curve.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(0.4f), 1.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(-0.4f), 1.0f);
    EXPECT_GT(curve.evaluate(0.2f), 0.5f);
    EXPECT_NEAR(curve.evaluate(0.6f), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(curve.evaluate(0.8f), 0.5f);
    EXPECT_FLOAT_EQ(curve.evaluate(5.0f), 0.5f);
    // A rolling tyre may use its full grip; a sliding one what the curve leaves, times stiffness.
    EXPECT_FLOAT_EQ(curve.gripLimit(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.gripLimit(5.0f), 1.0f);
}

}  // namespace
}  // namespace engine::test
