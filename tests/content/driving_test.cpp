/*
 * Drives each car on a flat road at 30, 60 and 144 frames a second and holds it to the same limits
 * at each rate, so handling that depends on the frame time shows up as a failure. Each test builds
 * its own DrivingWorld, writes commands one frame at a time and reads speed, tilt and slip back
 * from the body. Time is counted in frame steps rather than by a clock, so the results do not
 * depend on how fast the machine runs.
 */
#include "driving_fixture.h"

#include <fmt/format.h>

namespace content::test {
namespace {

struct Case {
    std::string car;
    float fps;
};

// Test names may hold only letters, digits and underscores, so the rate is cut to a whole number:
// "rally" at 60.0 becomes "rally_60fps", where the float's own text would bring in a dot.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.car + "_" + std::to_string(static_cast<int>(info.param.fps)) + "fps";
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const std::string& car : carFileNames())
        for (float fps : {30.0f, 60.0f, 144.0f})
            cases.push_back({car, fps});
    return cases;
}

class Driving : public ::testing::TestWithParam<Case> {};

// Pulls away, climbs through the gears, holds its cap, brakes in a straight line and backs up.
TEST_P(Driving, AcceleratesShiftsSettlesBrakesAndReverses) {
    DrivingWorld d(GetParam().car, GetParam().fps);
    const float cap = d.controller->maxSpeed;
    // A timeTo60 of -1 means not reached yet; it is set once, on the first frame at 60 mph or
    // more, and still fails the check below if that never happens.
    float t = 0, timeTo60 = -1, topSpeed = 0;
    int highestGear = 0;
    while (t < 45.0f) {
        d.drive(1.0f);
        t += d.frameTime();
        if (timeTo60 < 0 && d.mph() >= 60.0f) timeTo60 = t;
        highestGear = std::max(highestGear, d.controller->currentGear);
        topSpeed = std::max(topSpeed, d.mph());
        // Uprightness is the cosine of the tilt, so 0.9 allows about 26 degrees.
        ASSERT_GT(d.uprightness(), 0.9f) << "at " << t << " s";
    }
    EXPECT_GT(timeTo60, 0.0f) << "never reached 60 mph";
    EXPECT_LT(timeTo60, 12.0f);
    EXPECT_GE(highestGear, d.controller->numberOfGears - 2) << "did not shift up through its gears";
    EXPECT_NEAR(d.mph(), cap, 4.0f) << "does not settle near its cap";
    EXPECT_LT(topSpeed, cap + 5.0f);

    // Brake from the cap to a standstill; measure from 60 mph down.
    const engine::vec3 heading = d.root->transform().forward();
    const engine::vec3 start = d.body->position();
    engine::vec3 at60{0.0f};
    bool passed60 = false;
    float lateral = 0.0f;
    // Holding the brake at rest turns into reversing, so the loop also stops on that flag;
    // otherwise the backward travel would be counted as braking distance.
    for (float b = 0; b < 15.0f && !d.controller->reversing && d.mph() > 0.5f; b += d.frameTime()) {
        d.drive(-1.0f);
        if (!passed60 && d.mph() <= 60.0f) {
            passed60 = true;
            at60 = d.body->position();
        }
        const engine::vec3 off = d.body->position() - start;
        // Removing the part along the heading leaves the sideways drift: an offset of (1, 0, 40)
        // with heading (0, 0, 1) leaves (1, 0, 0), so 1 m.
        lateral = std::max(lateral, glm::length(off - heading * glm::dot(off, heading)));
    }
    const float brakingDistance = glm::length(d.body->position() - at60);
    // Rounding can push the dot product of two unit vectors just above 1, where acos gives NaN,
    // hence the min.
    const float headingChange =
        glm::degrees(std::acos(std::min(1.0f, glm::dot(heading, d.root->transform().forward()))));
    EXPECT_TRUE(passed60);
    EXPECT_LT(brakingDistance, 60.0f) << "60-0 mph";
    EXPECT_LT(headingChange, 4.0f) << "brakes pull the car round";
    EXPECT_LT(lateral, 1.5f) << "brakes pull the car sideways";

    // Holding the brake at rest backs the car up.
    for (float r = 0; r < 4.0f; r += d.frameTime())
        d.drive(-1.0f);
    EXPECT_TRUE(d.controller->reversing);
    EXPECT_EQ(d.controller->currentGear, 0);
    // Uses the signed speed, since mph() is a length and cannot tell backward from forward.
    EXPECT_LT(d.forwardMph(), -8.0f);
    RecordProperty("timeTo60", fmt::format("{:.2f}", timeTo60));
    std::printf("[figures] %s %3.0f fps: 0-60 mph %.2f s, top %.1f mph (cap %.0f), 60-0 mph %.1f m\n",
                GetParam().car.c_str(), GetParam().fps, timeTo60, topSpeed, cap, brakingDistance);
}

// Full lock at the cap turns the car without rolling it over.
TEST_P(Driving, HoldsFullLockAtTopSpeedWithoutRollingOver) {
    DrivingWorld d(GetParam().car, GetParam().fps);
    // Aims 3 mph short because a car may settle slightly under its cap, and waiting for the cap
    // itself could run out of time.
    ASSERT_TRUE(d.accelerateTo(d.controller->maxSpeed - 3.0f));
    const float yaw0 = d.root->transform().eulerAngles().y;
    float lowest = 1.0f, turned = 0.0f, lastYaw = yaw0;
    for (float t = 0; t < 4.0f; t += d.frameTime()) {
        d.drive(1.0f, 1.0f);
        lowest = std::min(lowest, d.uprightness());
        const float yaw = d.root->transform().eulerAngles().y;
        // Sums small turns frame by frame so that crossing 360 does no harm: from 350 to 10
        // degrees adds 20, not -340.
        turned += engine::deltaAngle(lastYaw, yaw);
        lastYaw = yaw;
    }
    EXPECT_GT(lowest, 0.85f) << "rolled";
    EXPECT_GT(turned, 20.0f) << "full lock to the right should turn the car right";
}

// The hand brake at speed swings the tail out; letting go and straightening the wheel catches it.
TEST_P(Driving, HandBrakeSlidesAndRecovers) {
    DrivingWorld d(GetParam().car, GetParam().fps);
    ASSERT_TRUE(d.accelerateTo(50.0f));
    float slide = 0.0f;
    for (float t = 0; t < 0.6f; t += d.frameTime()) {
        d.drive(0.0f, 0.6f, true);
        slide = std::max(slide, d.slipAngle());
    }
    EXPECT_GT(slide, 8.0f) << "no slide under the hand brake";
    float lowest = 1.0f;
    for (float t = 0; t < 4.0f; t += d.frameTime()) {
        d.drive(0.5f, 0.0f, false);
        lowest = std::min(lowest, d.uprightness());
    }
    EXPECT_LT(d.slipAngle(), 5.0f) << "still sliding";
    EXPECT_GT(lowest, 0.85f);
    // The slip angle reads zero for a car that has almost stopped, so this makes sure it recovered
    // while still moving.
    EXPECT_GT(d.mph(), 10.0f);
}

// Nitro (the mass factor of the car's boost, as the nitro control applies it) pulls harder
// with every wheel on the ground.
TEST_P(Driving, NitroAcceleratesClearlyHarder) {
    // Each call starts a fresh world, so the plain and nitro runs share nothing and differ only in
    // the boost, which is applied after the run-up to 35 mph.
    auto gain = [&](bool nitro) {
        DrivingWorld d(GetParam().car, GetParam().fps);
        // ASSERT cannot be used here, because it returns without a value and this lambda returns a
        // float.
        EXPECT_TRUE(d.accelerateTo(35.0f));
        const float start = d.mph();
        const float mass = d.body->mass;
        if (nitro) {
            d.body->mass = mass * Korvath::nitroMassFactor(d.model.handling.nitroBoost);
            d.controller->nitro_Mode = true;
        }
        bool grounded = true;
        for (float t = 0; t < 1.5f; t += d.frameTime()) {
            d.drive(1.0f);
            grounded = grounded && d.allWheelsGrounded();
        }
        EXPECT_TRUE(grounded) << (nitro ? "nitro" : "plain") << " lifted a wheel";
        return d.mph() - start;
    };
    const float plain = gain(false), boosted = gain(true);
    std::printf("[figures] %s %3.0f fps: 35 mph + 1.5 s: plain +%.1f mph, nitro +%.1f mph\n",
                GetParam().car.c_str(), GetParam().fps, plain, boosted);
    // A plain gain of 10 mph needs more than 14 mph with nitro.
    EXPECT_GT(boosted, plain * 1.4f);
}

INSTANTIATE_TEST_SUITE_P(Cars, Driving, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace content::test
