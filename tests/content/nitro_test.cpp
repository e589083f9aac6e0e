/*
 * Drives one car through whole simulated frames and checks how holding and releasing the nitro
 * button changes the boost flag, the tank and the body's mass. Each test gets a fresh world from
 * the fixture, calls Apply_Nitro or Release_Nitro, then steps a frame before looking at the
 * result. The mass read at the end of the fixture's constructor is the baseline that the mass
 * checks compare with.
 */
#include "driving_fixture.h"

#include "vehicle/input_system.h"
#include "vehicle/nitro_feature.h"

namespace content::test {
namespace {

/// The player's car with the touch nitro button, armed as at the release.
class NitroControl : public ::testing::Test {
  protected:
    NitroControl() : d("coupe", 50.0f) {
        d.world.build([&] {
            d.world.activeScene().createObject("Input").addComponent<Korvath::InputSystem>();
            nitro = &d.world.activeScene().createObject("Nitro").addComponent<Korvath::Nitro>();
            return 0;
        });
        d.run(0.1f);
        feature = d.root->getComponent<Korvath::Nitro_Feature>();
        feature->raceIsStarted = true;
        mass = d.body->mass;
    }
    bool boosting() const { return d.controller->nitro_Mode; }

    DrivingWorld d;
    Korvath::Nitro* nitro = nullptr;
    Korvath::Nitro_Feature* feature = nullptr;
    float mass = 0.0f;
};

TEST_F(NitroControl, BurnsLightensAndRestoresTheMassExactly) {
    feature->nitroBoost = Korvath::NitroBoostPower::X3;
    nitro->Apply_Nitro();
    d.frame();
    EXPECT_TRUE(boosting());
    EXPECT_FLOAT_EQ(d.body->mass, mass * 0.25f);
    nitro->Release_Nitro();
    d.frame();
    EXPECT_FALSE(boosting());
    // Exact equality, not a float tolerance: a mass scaled back up with rounding error would fail
    // here.
    EXPECT_EQ(d.body->mass, mass);
}

TEST_F(NitroControl, ATankLandingExactlyOnZeroEndsTheBoost) {
    // 50 units a second for one 0.02 s frame burns exactly 1.
    feature->Amount = 1.0f;
    nitro->Apply_Nitro();
    d.frame();
    // Asserted exactly, because a tiny remainder either way would leave the landing-on-zero case
    // untested.
    ASSERT_EQ(feature->Amount, 0.0f);
    EXPECT_FALSE(boosting());
    EXPECT_EQ(d.body->mass, mass);
    d.frame();  // still held: no refill while asking with an empty tank
    EXPECT_EQ(feature->Amount, 0.0f);
    EXPECT_FALSE(boosting());
}

TEST_F(NitroControl, PressAndReleaseWhileTimeStandsStillEndsTheBoost) {
    d.world.time().timeScale = 0.0f;
    nitro->Apply_Nitro();
    d.frame();
    ASSERT_TRUE(boosting());
    // No game time passes at scale zero, so the tank stays full although the boost is on.
    ASSERT_EQ(feature->Amount, 100.0f);
    nitro->Release_Nitro();
    d.frame();
    EXPECT_FALSE(boosting());
    EXPECT_EQ(d.body->mass, mass);
}

TEST_F(NitroControl, AnIdleNitroLeavesTheMassAlone) {
    d.body->mass = mass * 0.5f;  // the launch skid lightens the car for its length
    for (int i = 0; i < 10; ++i)
        d.frame();
    EXPECT_EQ(d.body->mass, mass * 0.5f);
}

TEST_F(NitroControl, HoldingUntilEmptyStopsThenRefillsOnRelease) {
    nitro->Apply_Nitro();
    int frames = 0;
    // The boost starts only once a frame has run, so the count of zero lets the loop in.
    while (boosting() || frames == 0) {
        d.frame();
        ++frames;
        ASSERT_LT(frames, 200);
    }
    // The last burning frame may overshoot, so a slightly negative tank is accepted.
    EXPECT_LE(feature->Amount, 0.0f);
    EXPECT_NEAR(frames * 0.02f, 2.0f, 0.05f) << "a full tank burns for 2 s";
    const float empty = feature->Amount;
    d.frame();
    EXPECT_EQ(feature->Amount, empty) << "refilled while still held";
    nitro->Release_Nitro();
    d.frame();
    EXPECT_GT(feature->Amount, empty);
}

}  // namespace
}  // namespace content::test
