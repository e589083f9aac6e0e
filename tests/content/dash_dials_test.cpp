// The player's cockpit dials read the car: the speedometer's needle sweeps up with the road speed
// and the rev counter's moves off idle under throttle; other cars carry no moving needles.
#include "driving_fixture.h"

#include "content/cars/dash_dials.h"
#include "engine/scene/transform.h"

namespace content::test {
namespace {

/// Degrees the needle stands turned about the dial's axis from its half-scale frame.
float needleDegrees(const engine::Transform& needle, const engine::quat& rest) {
    const engine::quat q = glm::inverse(rest) * needle.localRotation();
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

TEST(DashDials, NeedlesFollowTheSpeedAndRevsOfThePlayersCarOnly) {
    engine::World world;
    engine::installPhysics(world);
    addFlatRoad(world);
    const CarModel model = loadCarModel(assetPath("cars/hatchback.json"));
    CarSpawn spawn;
    spawn.player = true;
    engine::Object& car = spawnCar(world.activeScene(), model, spawn);
    {
        engine::World elsewhere;  // an opponent, never run: it would look for its racing line
        EXPECT_EQ(spawnCar(elsewhere.activeScene(), model, CarSpawn{}).getComponent<DashDials>(), nullptr);
    }
    auto* dials = car.getComponent<DashDials>();
    ASSERT_NE(dials, nullptr);
    ASSERT_TRUE(dials->speedNeedle && dials->revNeedle);

    auto* controller = car.getComponent<Korvath::TrubekController>();
    for (int i = 0; i < 60; ++i)
        world.frame(1.0f / 60.0f);
    // At rest the speedometer sits on its lowest mark, half the sweep round from half scale.
    const float speedAtRest = needleDegrees(*dials->speedNeedle, dials->speedRest);
    const float revsAtRest = needleDegrees(*dials->revNeedle, dials->revRest);
    EXPECT_NEAR(speedAtRest, 130.0f, 1.0f);

    for (int i = 0; i < 6 * 60; ++i) {
        controller->Move(1.0f, 0.0f, false);
        world.frame(1.0f / 60.0f);
    }
    ASSERT_GT(controller->currentSpeed, 30.0f);
    const float expected = 130.0f - 260.0f * controller->currentSpeed / dials->fullScaleMph;
    EXPECT_NEAR(needleDegrees(*dials->speedNeedle, dials->speedRest), expected, 6.0f);
    EXPECT_LT(needleDegrees(*dials->revNeedle, dials->revRest), revsAtRest - 20.0f);
}

}  // namespace
}  // namespace content::test
