/*
 * Checks what scripts are told when colliders meet, and which pairs meet at all. Most tests build
 * a small scene from the fixture's helpers, run fixed steps and read the calls back from
 * ContactLog components, which must be added before the steps they are to record. They cover
 * triggers, contact normals, exits, ignored pairs and switching a collider between trigger and
 * solid. The box overlap cases call boxesOverlap directly, without a world.
 */
#include "physics_fixture.h"

#include "engine/physics/trigger_overlap.h"

#include <cmath>

namespace engine::test {
namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, TriggerCallsReachBothSidesOncePerCollider) {
    Object& gate = object("Gate", vec3(0));
    Collider& gateBox = box(gate, vec3(2));
    gateBox.setTrigger(true);
    auto& gateLog = gate.addComponent<ContactLog>();

    // A body with a collider on its root and one on a child, flying through the gate.
    Object& probe = object("Probe", vec3(-5, 0, 0));
    RigidBody& rb = body(probe);
    rb.useGravity = false;
    Collider& hull = box(probe, vec3(1));
    auto& probeLog = probe.addComponent<ContactLog>();
    // The nose has no body of its own, so its collider counts as part of the probe's body.
    Object& nose = object("Nose", vec3(0.8f, 0, 0), &probe);
    Collider& tip = ball(nose, 0.3f);
    auto& noseLog = nose.addComponent<ContactLog>();
    rb.setVelocity(vec3(5, 0, 0));
    steps(150);
    ASSERT_GT(probe.transform().position().x, 3.0f);

    struct Expect {
        const ContactLog* log;
        const Collider* other;
        int calls;  // enters, and as many exits
    };
    // The probe's object hears for both colliders of its body, hence 2. The nose hears only for
    // its own, hence 1. The gate hears once for each collider that enters.
    for (Expect e : {Expect{&gateLog, &hull, 1}, Expect{&gateLog, &tip, 1}, Expect{&probeLog, &gateBox, 2},
                     Expect{&noseLog, &gateBox, 1}}) {
        EXPECT_EQ(e.log->count("trigger enter", e.other), e.calls);
        EXPECT_EQ(e.log->count("trigger exit", e.other), e.calls);
        // The hull overlaps the gate for 2 + 1 = 3 m of travel, which at 5 m/s and 0.02 s a step
        // is about 30 steps; the tip for 2.6 m, about 26. More than 10 leaves a wide margin.
        EXPECT_GT(e.log->count("trigger stay", e.other), 10);
    }
    EXPECT_EQ(gateLog.count("trigger enter"), 2);
    EXPECT_EQ(noseLog.count("collision enter"), 0) << "a trigger never collides";
    // Entering comes before staying, staying before leaving.
    EXPECT_EQ(noseLog.entries.front().call, "trigger enter");
    EXPECT_EQ(noseLog.entries.back().call, "trigger exit");
}

struct NormalCase {
    const char* name;
    vec3 start;
    vec3 velocity;
};

class NormalTest : public PhysicsTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(NormalTest, ContactNormalsPointTowardTheToldObject) {
    const NormalCase& k = GetParam();
    Object& wall = object("Wall", vec3(0, -0.5f, 0));
    box(wall, vec3(4, 1, 4));
    auto& wallLog = wall.addComponent<ContactLog>();
    Object& rock = object("Rock", k.start);
    RigidBody& rb = body(rock);
    rb.useGravity = false;
    ball(rock);
    auto& rockLog = rock.addComponent<ContactLog>();
    rb.setVelocity(k.velocity);
    steps(60);

    const ContactLog::Entry* hit = rockLog.first("collision enter");
    const ContactLog::Entry* felt = wallLog.first("collision enter");
    // Both pointers are read below, so a missing call has to end the test here.
    ASSERT_TRUE(hit && felt);
    const vec3 into = glm::normalize(k.velocity);
    EXPECT_GT(glm::dot(hit->normal, -into), 0.99f) << "the rock is told a normal pointing back at it";
    EXPECT_GT(glm::dot(felt->normal, into), 0.99f) << "the wall is told a normal pointing at the wall";
    // The impact speed, seen from each side.
    EXPECT_NEAR(glm::dot(hit->relativeVelocity, -into), glm::length(k.velocity), 0.1f);
    // The sign changes with the side, as the normal's does. For "Top" the rock falls at (0, -4,
    // 0): it is told about (0, 4, 0) and the wall about (0, -4, 0).
    EXPECT_NEAR(glm::dot(felt->relativeVelocity, into), glm::length(k.velocity), 0.1f);
    EXPECT_GT(rockLog.count("collision stay"), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, NormalTest,
                         ::testing::Values(NormalCase{"Top", vec3(0, 2, 0), vec3(0, -4, 0)},
                                           NormalCase{"Side", vec3(-4, -0.5f, 0), vec3(5, 0, 0)}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ContactTest, ContactsEndWithAnExitCall) {
    Object& floor = object("Floor", vec3(0, -0.5f, 0));
    box(floor, vec3(4, 1, 4));
    // The ball's radius is 0.5, so it starts 1 cm into the floor and touches from the outset.
    Object& rock = object("Rock", vec3(0, 0.49f, 0));
    RigidBody& rb = body(rock);
    ball(rock);
    auto& log = rock.addComponent<ContactLog>();
    steps(10);
    ASSERT_EQ(log.count("collision enter"), 1);
    // A teleport takes the rock out of reach between steps, with no motion apart from the floor;
    // the exit must still be reported, and just once.
    rb.setPosition(vec3(0, 5, 0));
    steps(2);
    EXPECT_EQ(log.count("collision exit"), 1);
    EXPECT_EQ(log.count("collision enter"), 1);
}

struct IgnoreCase {
    const char* name;
    bool ignoreLeft, ignoreRight;
    bool rests;
};

class IgnoreTest : public PhysicsTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(IgnoreTest, IgnoredPairsPassThrough) {
    const IgnoreCase& k = GetParam();
    Collider& floor = ground();
    // Two feet on child objects of one body.
    Object& crate = object("Crate", vec3(0, 1, 0));
    body(crate, 10.0f);
    Collider& left = box(object("Left", vec3(-1, 0, 0), &crate), vec3(0.5f));
    Collider& right = box(object("Right", vec3(1, 0, 0), &crate), vec3(0.5f));
    // Passing false leaves the pair colliding, so one call serves every case.
    physics().ignoreCollision(left, floor, k.ignoreLeft);
    physics().ignoreCollision(right, floor, k.ignoreRight);
    steps(100);
    // The right foot stands on the floor unless it ignores it; the left one may sink through.
    const float y = right.transform().position().y;
    // Upright, the foot's centre is at half its size, 0.25. Balanced on an edge it is at 0.25
    // times sqrt 2, about 0.35. Both lie within 0.2 to 0.4.
    if (k.rests)
        EXPECT_NEAR(y, 0.3f, 0.1f);  // upright, or tipped onto an edge
    else
        EXPECT_LT(y, -5.0f);
}

INSTANTIATE_TEST_SUITE_P(Pairs, IgnoreTest,
                         ::testing::Values(IgnoreCase{"None", false, false, true},
                                           IgnoreCase{"OneFoot", true, false, true},
                                           IgnoreCase{"BothFeet", true, true, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ContactTest, IgnoringTheWholeBodyAlsoSkipsTheSweep) {
    // A fast, continuously swept body passes a barrier that all its colliders ignore.
    Collider& barrier = box(object("Barrier", vec3(10, 0, 0)), vec3(1, 5, 5));
    Object& dart = object("Dart", vec3(0));
    RigidBody& rb = body(dart);
    rb.useGravity = false;
    rb.collisionDetection = CollisionDetection::Continuous;
    Collider& shell = box(dart, vec3(0.5f));
    physics().ignoreCollision(shell, barrier);
    rb.setVelocity(vec3(100, 0, 0));
    // 25 steps of 2 m carry the dart about 50 m. If the sweep still saw the barrier, it would stop
    // short of x = 9.5.
    steps(25);
    EXPECT_GT(dart.transform().position().x, 40.0f);
}

struct OverlapCase {
    const char* name;
    // Half extents: {1, 1, 1} is a cube with sides of 2.
    btVector3 halfA, halfB;
    btQuaternion turnA, turnB;
    btVector3 offset;  // of b from a
    bool overlap;
};

class BoxOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(BoxOverlapTest, AgreesWithTheBoxesThemselves) {
    const OverlapCase& k = GetParam();
    // Both boxes are set away from the origin, so an answer that used absolute positions instead
    // of the offset between them would show up.
    const btTransform a(k.turnA, btVector3(1, 2, 3));
    const btTransform b(k.turnB, btVector3(1, 2, 3) + k.offset);
    EXPECT_EQ(boxesOverlap(k.halfA, a, k.halfB, b), k.overlap);
    EXPECT_EQ(boxesOverlap(k.halfB, b, k.halfA, a), k.overlap) << "either way round";
}

// Two unit cubes, one turned 45 degrees about z and one about x, so that an edge of each faces the
// other across the gap: no face separates them, only the axis across both edges.
const btQuaternion kAboutZ(btVector3(0, 0, 1), SIMD_PI / 4), kAboutX(btVector3(1, 0, 0), SIMD_PI / 4);
// Each cube reaches sqrt 2 along y once turned, so their edges meet at 2 sqrt 2, about 2.83. The
// two cases lie 0.02 to either side of that.
const btScalar kEdgeToEdge = 2 * std::sqrt(btScalar(2));
// Touching counts as overlap: reaches of 1 + 1 equal the offset of 2. In the last case the world
// axes show no gap, since 1.41 + 1 is more than 1.75. Along the turned face's normal the offset is
// 1.75 sqrt 2 = 2.47, while the reaches are 1 + 1.41 = 2.41, so that axis alone parts the boxes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOverlapTest,
    ::testing::Values(
        OverlapCase{
            "ApartAlongAFace", {1, 1, 1}, {1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {2.01f, 0, 0}, false},
        OverlapCase{"FacesTouching", {1, 1, 1}, {1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {2, 0, 0}, true},
        OverlapCase{
            "OneInsideTheOther", {4, 4, 4}, {0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, kAboutX, {1, -1, 0.5f}, true},
        OverlapCase{
            "EdgesCrossWithAGap", {1, 1, 1}, {1, 1, 1}, kAboutZ, kAboutX, {0, kEdgeToEdge + 0.02f, 0}, false},
        OverlapCase{
            "EdgesCrossing", {1, 1, 1}, {1, 1, 1}, kAboutZ, kAboutX, {0, kEdgeToEdge - 0.02f, 0}, true},
        OverlapCase{"CornerPastATurnedFace",
                    {1, 1, 1},
                    {1, 1, 1},
                    btQuaternion(btVector3(0, 1, 0), SIMD_PI / 4),
                    {0, 0, 0, 1},
                    {1.75f, 0, 1.75f},
                    false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ContactTest, ABodyNearATurnedTriggerEntersOnlyWhenItsBoxIsInside) {
    // A zone turned 45 degrees, and a car-sized body beside its corner: their bounds meet long
    // before the boxes do.
    Object& zone = object("Zone", vec3(0));
    zone.transform().setRotation(glm::angleAxis(glm::radians(45.0f), vec3(0, 1, 0)));
    box(zone, vec3(4, 2, 4)).setTrigger(true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    Object& car = object("Car", vec3(-6, 0, 2.2f));
    RigidBody& rb = body(car, 1200.0f);
    rb.useGravity = false;
    box(car, vec3(1.8f, 1, 4));
    rb.setVelocity(vec3(2, 0, 0));
    // Each holds the first step at which the call was seen; -1 means not yet, and would fail the
    // distance checks below.
    int enteredAt = -1, leftAt = -1;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        if (enteredAt < 0 && zoneLog.count("trigger enter") > 0) enteredAt = i;
        if (leftAt < 0 && zoneLog.count("trigger exit") > 0) leftAt = i;
    }
    EXPECT_EQ(zoneLog.count("trigger enter"), 1);
    EXPECT_EQ(zoneLog.count("trigger exit"), 1);
    // The zone's sides run at 45 degrees, so along the car's near side (z = 0.2) the zone's
    // edges cross it at x = plus or minus (2 sqrt 2 - 0.2). The car, 1.8 m wide, starts at x = -6.
    const float corner = 2 * std::sqrt(2.0f) - 0.2f;
    const float travelled = 2.0f * kStep;  // a step
    // Entry comes at x = -2.63 - 0.9 = -3.53, after 2.47 m or about 62 steps of 0.04 m. Bounds
    // alone would meet at -2.83 - 0.9 = -3.73, 0.2 m sooner, which the tolerance of 0.1 tells
    // apart.
    EXPECT_NEAR(enteredAt * travelled, (-corner - 0.9f) + 6.0f, 0.1f);
    // Leaving takes 2.63 + 0.9 + 6 = 9.53 m, about 238 steps, so the loop's 300 are enough.
    EXPECT_NEAR(leftAt * travelled, (corner + 0.9f) + 6.0f, 0.1f);
}

struct SwitchCase {
    const char* name;
    bool startsTrigger;
    // Counted from 0; the switch is made before that step runs.
    int switchAtStep;  // -1: never
    bool rests;
};

class TriggerSwitchTest : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TriggerSwitchTest, ABoxSwitchesBetweenTriggerAndSolidAtRunTime) {
    const SwitchCase& k = GetParam();
    Object& slab = object("Slab", vec3(0, -0.5f, 0));
    BoxCollider& b = box(slab, vec3(6, 1, 6));
    b.setTrigger(k.startsTrigger);
    Object& rock = object("Rock", vec3(0, 1, 0));
    body(rock);
    ball(rock);
    auto& log = rock.addComponent<ContactLog>();
    for (int i = 0; i < 120; ++i) {
        // The ball starts with its underside 0.5 m above the slab. At step 2 it is still in the
        // air, so the slab turns solid in time to catch it. By step 60 it has landed, and the slab
        // gives way under a resting body.
        if (i == k.switchAtStep) b.setTrigger(!k.startsTrigger);
        steps(1);
    }
    const float y = rock.transform().position().y;
    if (k.rests) {
        EXPECT_NEAR(y, 0.5f, 0.05f);
        EXPECT_GE(log.count("collision enter"), 1);
    } else {
        EXPECT_LT(y, -2.0f);
        // This holds for "SolidThenTrigger" too: a rock already touching the slab when it becomes
        // a trigger is still told that it entered.
        EXPECT_GE(log.count("trigger enter"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, TriggerSwitchTest,
                         ::testing::Values(SwitchCase{"Solid", false, -1, true},
                                           SwitchCase{"Trigger", true, -1, false},
                                           SwitchCase{"TriggerThenSolid", true, 2, true},
                                           SwitchCase{"SolidThenTrigger", false, 60, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace engine::test
