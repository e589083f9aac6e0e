// The race cameras on a bare world: a "car" object tagged Player that the tests move and turn,
// and the camera under test.
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/camera_smoothing.h"
#include "race/camera_switch.h"
#include "race/shake_utility.h"
#include "race/smooth_follow.h"
#include "race/smooth_follow2.h"
#include "vehicle/trubek_controller.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Object;
using engine::vec3;

constexpr float kFrame = 1.0f / 60.0f;

/// Yaw of a transform, 0..360.
float yawOf(const engine::Transform& t) {
    return t.eulerAngles().y;
}

/// Shortest angle between two headings, degrees.
float headingGap(float a, float b) {
    return std::abs(Korvath::angleDifference(a, b));
}

// Shared base for the camera tests. The car has no body or collider here, so it stays where a test
// puts it and cannot block a camera's line of sight; derived fixtures add what they need.
class CameraWorld : public ::testing::Test {
  protected:
    CameraWorld() {
        engine::installPhysics(world);
        world.build([&] {
            car = &world.activeScene().createObject("Car");
            car->setTag("Player");
            car->transform().setPosition(vec3(10.0f, 0.0f, 20.0f));
            return 0;
        });
    }

    // Puts T on a new object that already carries an engine Camera, so a script that looks for one
    // beside itself finds it. The world owns the object; the returned reference is valid as long
    // as that object lives.
    template <typename T>
    T& addCamera(const char* name = "Camera") {
        return world.build([&]() -> T& {
            Object& o = world.activeScene().createObject(name);
            o.addComponent<engine::Camera>();
            return o.addComponent<T>();
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.frame(kFrame);
    }
    void setCarYaw(float degrees) { car->transform().setEulerAngles(vec3(0.0f, degrees, 0.0f)); }

    engine::World world;
    Object* car = nullptr;
};

// The chase camera finds the car after the first frame, starts high above it, and then swings
// down behind it: the position always sits exactly `distance` behind the pivot while only the
// angles are eased, without overshooting.
TEST_F(CameraWorld, ChaseCameraEasesItsAnglesAndSitsExactlyBehindThePivot) {
    setCarYaw(90.0f);
    auto& follow = addCamera<Korvath::SmoothFollow2>();
    world.frame(kFrame);
    ASSERT_TRUE(follow.started);
    ASSERT_EQ(follow.target.get(), &car->transform());
    // The first frame is spent on start-up and finding the target, so the easing is measured from
    // the second one.
    frames(1);
    float lastGap = headingGap(yawOf(follow.transform()), 90.0f);
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const vec3 pivot = car->transform().position() + vec3(0.0f, follow.height, 0.0f);
        // A camera looks along its local +z, so local -z turned by its rotation is the direction
        // from the pivot to where the camera should sit.
        const vec3 back = follow.transform().rotation() * vec3(0.0f, 0.0f, -1.0f);
        ASSERT_NEAR(glm::length(follow.transform().position() - pivot), follow.distance, 1e-3f);
        ASSERT_LT(glm::length(glm::normalize(follow.transform().position() - pivot) - back), 1e-3f);
        const float gap = headingGap(yawOf(follow.transform()), 90.0f);
        // The gap is an absolute angle, so swinging past 90 degrees would make it grow again.
        // Checking that it does not grow, within a small tolerance, in 240 frames (four seconds)
        // therefore catches an overshoot.
        ASSERT_LE(gap, lastGap + 1e-3f) << "the yaw overshot at frame " << i;
        lastGap = gap;
    }
    EXPECT_LT(lastGap, 0.05f);
    EXPECT_NEAR(Korvath::angleDifference(follow.transform().eulerAngles().x, follow.Angle), 0.0f, 0.05f);
    // Behind the car (which looks along +x) and a little above.
    EXPECT_LT(follow.transform().position().x, car->transform().position().x - 4.0f);
    // The car stands at y = 0, so follow.height is also the world height of the pivot, and the
    // downward pitch must lift the camera above it.
    EXPECT_GT(follow.transform().position().y, follow.height);

    // A sudden turn is eased over about the smoothing time, not snapped.
    setCarYaw(180.0f);
    // The turn opens a gap of 90 degrees. One frame must close some of it but less than 10
    // degrees, and one second later less than 2 degrees may remain.
    frames(1);
    const float afterOne = headingGap(yawOf(follow.transform()), 180.0f);
    EXPECT_GT(afterOne, 80.0f);
    EXPECT_LT(afterOne, 90.0f);
    frames(60);
    EXPECT_LT(headingGap(yawOf(follow.transform()), 180.0f), 2.0f);
}

TEST_F(CameraWorld, ChaseCameraTurnsTheShortWayAndLooksBackWithItsYawOffset) {
    setCarYaw(350.0f);
    auto& follow = addCamera<Korvath::SmoothFollow2>();
    frames(200);
    // Places the camera 20 degrees from the wanted yaw by the short way and 340 by the long way.
    // Clearing yVelocity removes the speed left in the smoothing, which could otherwise affect the
    // first steps.
    follow.transform().setEulerAngles(vec3(follow.Angle, 10.0f, 0.0f));
    follow.yVelocity = 0.0f;
    // Yaw 10 to 350 goes down through 0: every eased step stays between them.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const float yaw = yawOf(follow.transform());
        ASSERT_TRUE(yaw <= 10.01f || yaw >= 349.99f) << "turned the long way: " << yaw;
    }
    // Reversing: the controller sets a 180 degree offset and the camera comes round in front.
    follow.YOffset = 180.0f;
    frames(120);
    // 350 + 180 = 530, which wraps to 170: the camera now faces the front of the car.
    EXPECT_LT(headingGap(yawOf(follow.transform()), 170.0f), 0.5f);
}

TEST_F(CameraWorld, LineOfSightPullsTheCameraInOnlyOnItsMask) {
    setCarYaw(0.0f);
    Object* wall = nullptr;
    world.build([&] {
        wall = &world.activeScene().createObject("Wall");
        wall->setLayer(9);
        // The wall's centre is at z = 17.5 and it is 0.2 thick, so its near face is at 17.6, 2.4 m
        // behind the car. At 20 m wide and high it crosses the sight line whatever the camera's
        // pitch.
        wall->transform().setPosition(car->transform().position() + vec3(0.0f, 0.0f, -2.5f));
        wall->addComponent<engine::BoxCollider>().size = vec3(20.0f, 20.0f, 0.2f);
        return 0;
    });
    auto& follow = addCamera<Korvath::SmoothFollow2>();
    frames(240);
    const vec3 pivot = car->transform().position() + vec3(0.0f, follow.height, 0.0f);
    EXPECT_NEAR(glm::length(follow.transform().position() - pivot), follow.distance, 1e-3f)
        << "a mask of nothing never pulls in";

    follow.lineOfSightMask = engine::layerBit(3);
    frames(2);
    EXPECT_NEAR(glm::length(follow.transform().position() - pivot), follow.distance, 1e-3f)
        << "a wall on another layer pulls in";

    follow.lineOfSightMask = engine::layerBit(9);
    frames(2);
    const float pulled = glm::length(follow.transform().position() - pivot);
    // The near face is 2.4 m away measured level. The sight line slopes, so the distance along it
    // may be a little longer, hence the limit of 2.6.
    EXPECT_LT(pulled, 2.6f);
    EXPECT_GT(pulled, 2.0f);
    // The near face is 0.1 in front of the wall's centre. The extra 0.011 lets the camera stop
    // just short of the face but no further out.
    EXPECT_LT(follow.transform().position().z, wall->transform().position().z + 0.11f + 1e-3f);
}

// CameraSwitch cycles its views, writes their values into the chase camera and switches it to
// the dashboard object, showing the cockpit steering wheel only there.
TEST_F(CameraWorld, CameraSwitchCyclesViewsAndTheDashboardView) {
    Object* dash = nullptr;
    Object* wheel = nullptr;
    Korvath::CameraSwitch* views = nullptr;
    world.build([&] {
        auto& controller = car->addComponent<Korvath::TrubekController>();
        wheel = &world.activeScene().createObject("Steering Wheel", &car->transform());
        controller.steeringWheel = &wheel->transform();
        dash = &world.activeScene().createObject("Dashboard Camera", &car->transform());
        dash->transform().setLocalPosition(vec3(-0.4f, 1.1f, 0.1f));
        views = &world.activeScene().createObject("Views").addComponent<Korvath::CameraSwitch>();
        views->cameraView.resize(3);
        // Gives each view its own values, so applying the wrong one shows up: distances 3, 4, 5
        // and smoothing 0.1, 0.2, 0.3. The dashboard view's distance is then replaced by 0, which
        // with height 0 puts the camera right on its target.
        for (int i = 0; i < 3; ++i) {
            views->cameraView[static_cast<std::size_t>(i)].Distance = 3.0f + static_cast<float>(i);
            views->cameraView[static_cast<std::size_t>(i)].Smooth = 0.1f * static_cast<float>(i + 1);
        }
        views->cameraView[2].DashboardCamera = true;
        views->cameraView[2].Distance = 0.0f;
        views->cameraView[2].Height = 0.0f;
        return 0;
    });
    auto& follow = addCamera<Korvath::SmoothFollow2>();
    frames(2);
    EXPECT_EQ(follow.distance, 3.0f) << "view 0 is applied at start";
    EXPECT_FALSE(wheel->activeSelf()) << "the cockpit wheel is hidden from the chase view";

    struct Step {
        int view;
        float distance;
        bool dashboard;
    };
    // Three steps from view 0 go to 1, 2 and back to 0. The last one checks both the wrap and that
    // leaving the dashboard restores the car as target and hides the wheel again.
    for (const Step& step : {Step{1, 4.0f, false}, Step{2, 0.0f, true}, Step{0, 3.0f, false}}) {
        views->NextCamera();
        frames(30);
        EXPECT_EQ(views->currentCamera, step.view);
        EXPECT_EQ(follow.distance, step.distance);
        EXPECT_EQ(follow.smooth, views->cameraView[static_cast<std::size_t>(step.view)].Smooth);
        EXPECT_EQ(follow.dashboardCameraMode, step.dashboard);
        EXPECT_EQ(wheel->activeSelf(), step.dashboard);
        EXPECT_EQ(follow.target.get(), step.dashboard ? &dash->transform() : &car->transform());
        if (step.dashboard) {
            EXPECT_LT(glm::length(follow.transform().position() - dash->transform().position()), 1e-3f)
                << "the dashboard view sits on the dashboard object";
        }
    }

    // A single view stays at 0 and is still applied.
    views->cameraView.resize(1);
    // A marker value no view holds. No frame runs between the call and the check, so NextCamera
    // itself must write the distance, even though the index stays at 0.
    follow.distance = 99.0f;
    views->NextCamera();
    EXPECT_EQ(views->currentCamera, 0);
    EXPECT_EQ(follow.distance, 3.0f);
}

TEST_F(CameraWorld, CustomCameraViewWritesBothChaseCameras) {
    auto& chase = addCamera<Korvath::SmoothFollow2>("Chase");
    auto& second = addCamera<Korvath::SmoothFollow>("Second");
    world.build([&] {
        auto& custom = world.activeScene().createObject("Custom").addComponent<Korvath::CustomCameraView>();
        custom.distance = 6.5f;
        custom.height = 1.5f;
        custom.heightOffset = 2.0f;
        return 0;
    });
    frames(1);
    EXPECT_EQ(chase.distance, 6.5f);
    EXPECT_EQ(chase.height, 1.5f);
    // The same heightOffset means different things to the two cameras: it becomes the pitch angle
    // of the first and the vertical part of the look offset of the second.
    EXPECT_EQ(chase.Angle, 2.0f);
    EXPECT_EQ(second.distance, 6.5f);
    EXPECT_EQ(second.height, 1.5f);
    EXPECT_EQ(second.offset, vec3(0.0f, 2.0f, 0.0f));
}

// The minimap camera is the chase step with no yaw offset, drawn by the plain renderer.
TEST_F(CameraWorld, MinimapCameraFollowsWithNoYawOffset) {
    setCarYaw(45.0f);
    auto& minimap = addCamera<Korvath::Minimap_Camera>();
    minimap.distance = 30.0f;
    minimap.height = 2.0f;
    minimap.Angle = 80.0f;
    frames(1);
    EXPECT_TRUE(minimap.getComponent<engine::Camera>()->plainRenderer);
    frames(300);
    EXPECT_LT(headingGap(yawOf(minimap.transform()), 45.0f), 0.1f);
    const vec3 pivot = car->transform().position() + vec3(0.0f, 2.0f, 0.0f);
    const vec3 offset = minimap.transform().position() - pivot;
    EXPECT_NEAR(glm::length(offset), 30.0f, 1e-3f);
    // 30 m at a pitch of 80 degrees gives a height of 30 * sin 80 = 29.5 m above the pivot.
    EXPECT_GT(offset.y, 29.0f) << "pitched 80 degrees, it looks almost straight down";
}

/// The second chase camera with a rigid body on the car, so it has a speed to read.
class SecondChase : public CameraWorld {
  protected:
    SecondChase() {
        world.build([&] {
            body = &car->addComponent<engine::RigidBody>();
            // Nothing holds the car up in this world, so gravity would make it fall and spoil the
            // height checks.
            body->useGravity = false;
            controller = &car->addComponent<Korvath::TrubekController>();
            return 0;
        });
        follow = &addCamera<Korvath::SmoothFollow>();
        frames(2);
    }
    engine::RigidBody* body = nullptr;
    Korvath::TrubekController* controller = nullptr;
    Korvath::SmoothFollow* follow = nullptr;
};

TEST_F(SecondChase, AtRestKeepsItsYawWhileItsHeightFollows) {
    const float yaw = yawOf(follow->transform());
    setCarYaw(90.0f);
    const float startHeight = follow->transform().position().y;
    frames(60);
    EXPECT_EQ(follow->rotationDamping, 0.0f);
    EXPECT_LT(headingGap(yawOf(follow->transform()), yaw), 2.0f) << "turned with the car at rest";
    const float wanted = car->transform().position().y + follow->height;
    // After one second less than a fifth of the starting height error may be left, while the yaw
    // above must hardly have moved although the car turned by 90 degrees.
    EXPECT_LT(std::abs(follow->transform().position().y - wanted), 0.2f * std::abs(startHeight - wanted))
        << "the height did not follow";
}

// Kept as designed: while reversing the wanted yaw is the car's yaw negated (not turned round),
// so a car at yaw 60 backing up draws the camera toward yaw 300.
TEST_F(SecondChase, WhileReversingFollowsTheNegatedYaw) {
    setCarYaw(60.0f);
    const vec3 forward = car->transform().forward();
    auto headingFromCamera = [&] {
        const vec3 d = car->transform().position() - follow->transform().position();
        // atan2(x, z) gives a yaw as the transforms count it: 0 along +z and 90 along +x. It is
        // taken from the positions, so it tests where the camera stands and not just how it is
        // turned.
        return glm::degrees(std::atan2(d.x, d.z));
    };
    // The second pass starts from where the first one ended, so the camera has to leave the
    // forward heading and swing to the negated one within three seconds.
    for (float speed : {20.0f, -20.0f}) {
        for (int i = 0; i < 180; ++i) {
            // Set again before every frame so that nothing in the simulation can slow the car or
            // turn its velocity.
            body->setVelocity(forward * speed);
            frames(1);
        }
        EXPECT_EQ(follow->isReversing, speed < 0.0f);
        const float wanted = speed < 0.0f ? -60.0f : 60.0f;
        EXPECT_LT(headingGap(headingFromCamera(), wanted), 3.0f)
            << "at " << speed << " m/s the camera looks along " << headingFromCamera();
    }
}

class Shake : public CameraWorld {
  protected:
    Shake() {
        world.build([&] {
            Object& o = world.activeScene().createObject("Shaken Camera");
            // A pitch of 5 degrees makes the rest pose differ from no rotation, so a shake that
            // returned to zero instead of to rest would be noticed.
            o.transform().setLocalEulerAngles(vec3(5.0f, 0.0f, 0.0f));
            shake = &o.addComponent<Korvath::Shake_Utility>();
            return 0;
        });
        frames(1);
    }
    float roll() const {
        // Euler angles come back as 0 to 360, so a small roll to the other side reads as 359.5 and
        // is mapped to -0.5.
        float z = shake->transform().localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    /// Largest roll seen over a second, degrees.
    float peakRoll() {
        float peak = 0.0f;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            const double expected = std::sin(world.time().time * 30.0);
            // Close to a zero crossing the roll is too small for its sign to mean anything, so
            // phase is compared just where the sine is clearly away from 0.
            if (std::abs(expected) > 0.2) {
                EXPECT_GT(roll() * static_cast<float>(expected), 0.0f) << "out of phase";
            }
            peak = std::max(peak, std::abs(roll()));
        }
        return peak;
    }
    Korvath::Shake_Utility* shake = nullptr;
};

TEST_F(Shake, RollsByCauseAndReturnsToRest) {
    const engine::quat rest = shake->transform().localRotation();
    shake->collisionShaking = true;
    // Sampled at 60 frames a second the peak of the sine is seen to within 4 %.
    const float impact = peakRoll();
    EXPECT_LE(impact, 0.5f + 1e-4f) << "impact at intensity 5";
    // At 30 radians a second one frame advances the sine by 0.5, so some sample lies within 0.25
    // of a peak and reads at least cos 0.25 = 0.97 of it. That is where the floor of 0.96 * 0.5 =
    // 0.48 comes from.
    EXPECT_GT(impact, 0.48f);
    shake->collisionShaking = false;
    shake->offRoadShaking = true;
    shake->currentSpeed = 100.0f;
    const float offRoad = peakRoll();
    // 5 * 100 / 1523 is about 0.33 degrees, so the off-road roll grows with speed and stays below
    // the impact's 0.5 here.
    EXPECT_LE(offRoad, 5.0f * 100.0f / 1523.0f + 1e-4f) << "off road at 100 mph";
    EXPECT_GT(offRoad, 0.96f * 5.0f * 100.0f / 1523.0f);
    shake->offRoadShaking = false;
    frames(1);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::abs(glm::dot(shake->transform().localRotation(), rest)), 1.0f - 1e-6f);
}

TEST_F(Shake, ATimedShakeRunsItsLengthAndIgnoresAnotherMeanwhile) {
    shake->Shake_Now(0.5f, 20.0f);
    shake->Shake_Now(3.0f, 40.0f);  // ignored: one is running
    EXPECT_EQ(shake->shakeIntensity, 20.0f);
    // 15 frames are 0.25 s, halfway through the shake. The 20 after them bring it to 0.58 s, past
    // the end at 0.5 s; had the second call been accepted, its 3 s would still be running.
    frames(15);
    EXPECT_TRUE(shake->delayShaking);
    EXPECT_GT(std::abs(roll()), 0.0f);
    frames(20);
    EXPECT_FALSE(shake->isShaking);
    EXPECT_FALSE(shake->delayShaking);
    // The intensity of the finished shake is kept, not put back to an earlier value.
    EXPECT_EQ(shake->shakeIntensity, 20.0f);
    EXPECT_NEAR(shake->transform().localEulerAngles().x, 5.0f, 1e-3f) << "back at rest";
    EXPECT_NEAR(roll(), 0.0f, 1e-3f);
}

}  // namespace
