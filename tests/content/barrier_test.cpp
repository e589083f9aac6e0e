#include "driving_fixture.h"

#include "engine/render/particle_system.h"
#include "vehicle/trubek_audio.h"

namespace content::test {
namespace {

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

class BarrierHit : public ::testing::TestWithParam<std::string> {};

// At 60 mph into a thick smooth barrier that closes in at 20 degrees, flat out and hands off:
// the car scrapes along it with sparks and goes on. It neither stops nor climbs, rolls or
// passes through, and it leaves running along the wall.
TEST_P(BarrierHit, AGlancingHitAtSpeedScrapesAlongAndGoesOn) {
    DrivingWorld d(GetParam(), 60.0f);
    ASSERT_TRUE(d.accelerateTo(60.0f));
    const engine::vec3 start = d.body->position();
    const engine::vec3 heading =
        glm::normalize(engine::vec3(d.root->transform().forward().x, 0.0f, d.root->transform().forward().z));
    const engine::vec3 right = glm::cross(engine::vec3(0, 1, 0), heading);
    // The wall's face runs at 20 degrees to the heading and crosses the car's path 30 m ahead.
    const float angle = glm::radians(20.0f);
    const engine::vec3 along = heading * std::cos(angle) - right * std::sin(angle);
    const engine::vec3 crossing = start + heading * 30.0f;
    engine::vec3 normal(along.z, 0.0f, -along.x);  // across the wall, toward the car
    if (glm::dot(start - crossing, normal) < 0.0f) normal = -normal;
    const float halfThickness = 0.5f;
    d.world.build([&] {
        engine::Object& wall = d.world.activeScene().createObject("Barrier");
        const float yaw = glm::degrees(std::atan2(along.x, along.z));
        wall.transform().setPositionAndRotation(crossing - normal * halfThickness + engine::vec3(0, 0.6f, 0),
                                                engine::eulerToQuat(engine::vec3(0.0f, yaw, 0.0f)));
        wall.addComponent<engine::BoxCollider>().size = engine::vec3(2.0f * halfThickness, 1.2f, 400.0f);
        return 0;
    });
    const float speedIn = d.mph();
    auto* spark = d.root->getComponent<Korvath::TrubekAudio>()->collisionSpark.get();
    bool sparked = false;
    float slowest = 1e9f, highest = 0.0f, lowestUp = 1.0f, nearest = 1e9f, fastestClimb = 0.0f;
    const float rest = d.body->position().y;
    bool passed = false;  // the car has got past the point where its path met the wall
    for (float t = 0; t < 4.0f; t += d.frameTime()) {
        d.drive(1.0f);
        const engine::vec3 p = d.body->position();
        const float toWall = glm::dot(p - crossing, normal);  // > 0 on the car's side
        nearest = std::min(nearest, toWall);
        if (glm::dot(p - start, heading) > 40.0f && !passed) passed = true;
        slowest = std::min(slowest, d.mph());
        highest = std::max(highest, p.y - rest);
        fastestClimb = std::max(fastestClimb, d.body->velocity().y);
        lowestUp = std::min(lowestUp, d.uprightness());
        sparked = sparked || spark->getComponent<engine::ParticleSystem>()->emitting;
    }
    const engine::vec3 v = d.body->velocity();
    const float alongWall = glm::dot(glm::normalize(v), along);
    std::printf(
        "[figures] %s barrier at 20 deg, %.0f mph: slowest %.0f mph, out at %.0f mph, "
        "rose %.2f m, upright %.2f, closest %.2f m, heading along wall %.2f\n",
        GetParam().c_str(), speedIn, slowest, d.mph(), highest, lowestUp, nearest, alongWall);
    ASSERT_TRUE(passed) << "never reached the wall";
    EXPECT_TRUE(sparked) << "a scrape at speed throws sparks";
    EXPECT_GT(nearest, -0.5f) << "went through the barrier";
    EXPECT_LT(nearest, 1.2f) << "never touched the barrier";
    EXPECT_GT(slowest, 0.55f * speedIn) << "the hit nearly stopped the car";
    EXPECT_GT(d.mph(), 0.6f * speedIn) << "did not go on";
    EXPECT_LT(highest, 0.35f) << "launched";
    EXPECT_LT(fastestClimb, 2.0f) << "launched";
    EXPECT_GT(lowestUp, 0.9f) << "rolled";
    EXPECT_GT(alongWall, 0.9f) << "leaves the wall at an angle";
}

INSTANTIATE_TEST_SUITE_P(Cars, BarrierHit, ::testing::ValuesIn(carFileNames()), caseName);

}  // namespace
}  // namespace content::test
