/*
 * Tests the computer driver's steering toward a waypoint and its return to the track when stuck.
 * The fixture builds a car, its sensor position and a closed path, lets one frame pass and then
 * starts the race. Tests put the car in a chosen pose, run fixed frames and read the driver's
 * steering, respawn count and final position. Without wheels the car cannot drive away, which
 * keeps the angles exact and makes it count as stuck.
 */
#include "race/car_ai.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "vehicle/trubek_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Korvath::testing {
namespace {

using engine::vec3;

constexpr float kFrame = 0.02f;

/// A computer driver on a bare car (no wheels, no gravity, so it stays where it is put) and a
/// closed path of four waypoints round a 200 m square.
struct DriverFixture {
    engine::World world;
    engine::Object* car = nullptr;
    Car_AI* ai = nullptr;
    std::vector<vec3> points{{0, 0, 100}, {100, 0, 100}, {100, 0, -100}, {0, 0, -100}};

    DriverFixture() {
        engine::installPhysics(world);
        world.build([&] {
            engine::Scene& s = world.activeScene();
            engine::Object& path = s.createObject("Path_1");
            auto& system = path.addComponent<Waypoint_System>();
            for (const vec3& p : points)
                s.createObject("Point", &path.transform()).transform().setPosition(p);
            // Called after the points exist as children of the path, since it gathers them into
            // the route.
            system.Collect();
            car = &s.createObject("Car");
            car->setTag("Racer");
            auto& body = car->addComponent<engine::RigidBody>();
            body.mass = 1200.0f;
            body.useGravity = false;
            car->addComponent<engine::BoxCollider>().size = vec3(1.8f, 1.0f, 4.0f);
            car->addComponent<TrubekController>();
            ai = &car->addComponent<Car_AI>();
            engine::Object& nose = s.createObject("Ray Position", &car->transform());
            // The body box is 4 m long, so its front is 2 m from the centre; at 2.2 m the sensor
            // starts outside the car's own collider.
            nose.transform().setLocalPosition(vec3(0, 0.5f, 2.2f));
            ai->rayPosition = &nose.transform();
            return 0;
        });
        frame();
        ai->raceStarted = true;
    }

    void frame() { world.frame(kFrame); }
    void run(float seconds) {
        // The small margin absorbs the rounding that builds up in t, which could otherwise add a
        // frame. Five seconds should be 250 frames.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            frame();
    }
    /// Puts the car at `at`, facing `heading` degrees clockwise from +z, driving to `waypoint`.
    void place(const vec3& at, float heading, int waypoint) {
        const engine::quat facing = glm::angleAxis(glm::radians(heading), vec3(0, 1, 0));
        car->transform().setPosition(at);
        car->transform().setRotation(facing);
        // Transform and rigid body are given the same pose, so neither keeps the old one when the
        // next frame runs.
        car->getComponent<engine::RigidBody>()->setPosition(at);
        car->getComponent<engine::RigidBody>()->setRotation(facing);
        ai->currentWaypoint = waypoint;
    }
};

struct SteerCase {
    const char* name;
    vec3 at;        // the car, aiming for waypoint 0 at (0, 0, 100)
    float heading;  // degrees clockwise from +z
    float steer;    // the sine of the angle to the waypoint, positive to the right
};

class DriverSteering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(DriverSteering, SteersByTheSineOfTheAngleToTheWaypointAlsoWhenItIsBehind) {
    const SteerCase& k = GetParam();
    DriverFixture f;
    f.place(k.at, k.heading, 0);
    f.frame();
    EXPECT_TRUE(f.ai->followWaypoint) << "nothing near the sensors";
    // newSteer follows the sine of the angle, so it grows up to 90 degrees and shrinks again
    // behind the car.
    EXPECT_NEAR(f.ai->newSteer, k.steer, 1e-3f);
    EXPECT_EQ(f.car->getComponent<TrubekController>()->steerInput, f.ai->newSteer) << "nothing else steers";
}

// The waypoint lies toward +z, so a heading of -30 puts it 30 degrees to the right and gives sin
// 30 = 0.5. At -120 the result is 0.866 and at -150 it is 0.5 again. Straight behind gives 0, and
// so does standing on the waypoint, where there is no direction to measure.
INSTANTIATE_TEST_SUITE_P(Cases, DriverSteering,
                         ::testing::Values(SteerCase{"Ahead", {0, 0, 0}, 0, 0},
                                           SteerCase{"ThirtyDegreesRight", {0, 0, 0}, -30, 0.5f},
                                           SteerCase{"Abeam", {0, 0, 0}, -90, 1},
                                           SteerCase{"BehindOnTheRight", {0, 0, 0}, -120, 0.866f},
                                           SteerCase{"FarBehindOnTheLeft", {0, 0, 0}, 150, -0.5f},
                                           SteerCase{"FarBehindOnTheRight", {0, 0, 0}, -150, 0.5f},
                                           SteerCase{"DeadBehind", {0, 0, 0}, 180, 0},
                                           SteerCase{"OnTheWaypoint", {0, 0, 100}, 40, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(DriverRespawn, AStuckCarGoesBackToTheWaypointBeforeItsTargetAndTheLastBeforeTheFirst) {
    struct Case {
        int target;
        int from;  // the waypoint it is put back at
    };
    // A car heading for 2 returns to 1. One heading for 0 has no lower index, so it wraps to 3,
    // the last of the four.
    for (Case k : {Case{2, 1}, Case{0, 3}}) {
        DriverFixture f;
        f.ai->canReverseCheck = true;
        f.place({50, 0, 0}, 0, k.target);
        f.run(5.0f);  // four slow samples, a second apart
        // Exactly one respawn: the run is long enough to find the car stuck once, but not to do it
        // again.
        ASSERT_EQ(f.ai->respawnCount, 1) << "heading for waypoint " << k.target;
        const vec3 at = f.car->transform().position();
        // The car is put back 1 m above the waypoint, and with gravity off it stays at that
        // height.
        EXPECT_NEAR(glm::distance(at, f.points[static_cast<std::size_t>(k.from)] + vec3(0, 1, 0)), 0.0f,
                    0.05f);
        // Facing the waypoint it was heading for.
        const vec3 ahead = glm::normalize(f.points[static_cast<std::size_t>(k.target)] -
                                          f.points[static_cast<std::size_t>(k.from)]);
        // Both vectors have length 1, so a dot product above 0.99 means the car faces within about
        // 8 degrees of its target.
        EXPECT_GT(glm::dot(f.car->transform().forward(), ahead), 0.99f);
    }
}

}  // namespace
}  // namespace Korvath::testing
