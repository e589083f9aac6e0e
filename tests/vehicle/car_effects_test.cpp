// Impacts, backfires and the computer cars' nitro, on a bare car: a root with the controller,
// the audio component, a rigid body and the effect objects, heard through a loopback device.
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/shake_utility.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/trubek_controller.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Object;
using engine::vec3;

constexpr float kFrame = 0.02f;

// The constructor builds the car and runs one frame, so each test body starts with components that
// have already run once. Tests then call the collision handlers directly with hand-made
// collisions, or set the controller's and nitro's inputs and step frames. Gravity is off, so the
// car stays near the origin without any ground under it.
class BareCar : public ::testing::Test {
  protected:
    // Google Test default-constructs a fixture, so the plain tests get the player's car;
    // OpponentNitro passes false to get a racer. The flag picks the root's tag and decides whether
    // racerNitro exists; on a player's car that pointer stays null.
    explicit BareCar(bool player = true) : device(engine::AudioDevice::loopback()) {
        engine::installPhysics(world);
        world.provide(&device);
        const std::vector<float> tone(4410, 0.2f);
        clip = engine::AudioClip(device, "tone", tone);
        world.build([&] {
            engine::Scene& s = world.activeScene();
            shake = &s.createObject("Camera").addComponent<Korvath::Shake_Utility>();
            root = &s.createObject("Car");
            root->setTag(player ? "Player" : "Racer");
            body = &root->addComponent<engine::RigidBody>();
            body->mass = 1200.0f;
            body->useGravity = false;
            root->addComponent<engine::BoxCollider>().size = vec3(1.8f, 1.0f, 4.0f);
            controller = &root->addComponent<Korvath::TrubekController>();
            audio = &root->addComponent<Korvath::TrubekAudio>();
            audio->collisionSource = &source("Impact Sound");
            audio->engineSource = &source("Engine Sound");
            audio->gearSource = &source("Gear Sound");
            audio->flameSource = &source("Backfire Sound");
            audio->collisionClip = audio->engineSound = audio->flameClip = clip;
            Object& spark = particles("Spark");
            light = &s.createObject("Spark Light", &spark.transform()).addComponent<engine::Light>();
            // Neither 0 nor 1, so the 0 and the 1 the impact tests expect must both have been set
            // by the code under test.
            light->intensity = 0.5f;
            audio->collisionSpark = &spark;
            for (int i = 0; i < 2; ++i)
                audio->exhaustFlame.push_back(&particles("Flame"));
            if (!player) {
                racerNitro = &root->addComponent<Korvath::Racer_Nitro>();
                racerNitro->randomizerDelay = 1.0f;
                racerNitro->nitroSource = &source("Nitro Sound");
                racerNitro->nitroSource->clip = clip;
                racerNitro->nitroSource->loop = true;
                racerNitro->nitroParticles.push_back(&particles("Nitro Flame"));
            }
            return 0;
        });
        // Needed before any test body: the effects being off, the light at 0 and the nitro's
        // stored mass are all checked on the state this frame leaves behind.
        frame();
    }

    engine::AudioSource& source(const char* name) {
        auto& s =
            world.activeScene().createObject(name, &root->transform()).addComponent<engine::AudioSource>();
        // Keeps isPlaying() false until the code under test starts the source.
        s.playOnAwake = false;
        return s;
    }
    /// Long-lived particles that do not emit by themselves, so bursts can be counted.
    Object& particles(const char* name) {
        auto& ps =
            world.activeScene().createObject(name, &root->transform()).addComponent<engine::ParticleSystem>();
        // With no emission over time, an emitting system adds nothing by itself. The lifetime
        // outlasts every test and the cap is far above what the bursts add, so the count only
        // grows, and by whole bursts.
        ps.rateOverTime = 0.0f;
        ps.lifetime = 1000.0f;
        ps.lifetimeRandom = 0.0f;
        ps.maxParticles = 100000;
        return ps.object();
    }
    // Dereferences without a check, so pass only objects made by particles().
    engine::ParticleSystem& systemOf(Object* o) { return *o->getComponent<engine::ParticleSystem>(); }
    // Reads the switch and not the particle count, which would stay put at a rate of 0.
    bool sparking() { return systemOf(audio->collisionSpark.get()).emitting; }
    int flames() { return systemOf(audio->exhaustFlame[0].get()).particleCount(); }

    void frame() { world.frame(kFrame); }
    void run(float seconds) {
        // The small margin absorbs rounding in the summed float: 0.6 s is meant to be 30 frames,
        // and a sum landing just short of 0.6 would otherwise run a 31st.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            frame();
    }

    // The collision holds a view of the contacts, not a copy, so the vector must outlive it. An
    // empty {} argument lives to the end of the full expression, which is long enough when the
    // result goes straight into a handler call.
    static engine::Collision hit(float speed, const std::vector<engine::ContactPoint>& contacts) {
        engine::Collision c;
        c.relativeVelocity = vec3(0.0f, 0.0f, -speed);
        c.contacts = contacts;
        return c;
    }

    // Declared before the world and the clip, which both use it: members are destroyed in reverse
    // order, so the device goes last.
    engine::AudioDevice device;
    engine::World world;
    engine::AudioClip clip;
    Object* root = nullptr;
    engine::RigidBody* body = nullptr;
    Korvath::TrubekController* controller = nullptr;
    Korvath::TrubekAudio* audio = nullptr;
    Korvath::Shake_Utility* shake = nullptr;
    Korvath::Racer_Nitro* racerNitro = nullptr;
    engine::Light* light = nullptr;
};

using Impacts = BareCar;

TEST_F(Impacts, CountAboveTheirSpeedAndThrowSparksThreeMetresASecondHigher) {
    ASSERT_FALSE(sparking()) << "effects start off";
    EXPECT_EQ(light->intensity, 0.0f);
    // The shake's strength follows the car's speed and not the impact's, so 6, 8 and 8.01 m/s all
    // expect 50 / 5 = 10 times collisionShakeIntensity.
    controller->currentSpeed = 50.0f;
    std::vector<engine::ContactPoint> contacts(1);
    contacts[0].point = vec3(0.9f, 0.4f, 1.5f);
    struct Case {
        float speed;
        bool sound, sparks;
    };
    // The sparking case has to come last: the resets below cover the sound, its position and the
    // shake, but not the sparks or their light.
    for (const Case& c : {Case{5.0f, false, false}, Case{6.0f, true, false}, Case{8.0f, true, false},
                          Case{8.01f, true, true}}) {
        audio->collisionSource->stop();
        // Back to the car's origin, so that finding the source at the contact proves this case
        // moved it there.
        audio->collisionSource->transform().setLocalPosition(vec3(0.0f));
        shake->collisionShaking = false;
        audio->onCollisionEnter(hit(c.speed, contacts));
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(audio->collisionSource->isPlaying(), c.sound);
        EXPECT_EQ(shake->collisionShaking, c.sound) << "the player's camera shakes on a counted impact";
        EXPECT_EQ(sparking(), c.sparks);
        if (c.sound) {
            EXPECT_LT(glm::length(audio->collisionSource->transform().position() - contacts[0].point), 1e-5f);
            EXPECT_FLOAT_EQ(shake->shakeIntensity, 50.0f / 5.0f * controller->collisionShakeIntensity);
        }
        if (c.sparks) {
            EXPECT_EQ(light->intensity, 1.0f);
            EXPECT_LT(glm::length(audio->collisionSpark->transform().position() - contacts[0].point), 1e-5f);
        }
    }
}

// Starting and lasting treat the limit differently: an impact needs more than 8 m/s to throw
// sparks, but a scrape at exactly 8 keeps them going and 7.9 ends them.
TEST_F(Impacts, SparksLastWhileTheScrapeIsFastAndEndWithIt) {
    std::vector<engine::ContactPoint> contacts(1);
    audio->onCollisionEnter(hit(12.0f, contacts));
    ASSERT_TRUE(sparking());
    audio->onCollisionStay(hit(8.0f, contacts));
    EXPECT_TRUE(sparking()) << "8 m/s still scrapes";
    EXPECT_TRUE(shake->collisionShaking);
    audio->onCollisionStay(hit(7.9f, contacts));
    EXPECT_FALSE(sparking());
    EXPECT_EQ(light->intensity, 0.0f);
    EXPECT_FALSE(shake->collisionShaking);

    audio->onCollisionEnter(hit(12.0f, contacts));
    ASSERT_TRUE(sparking());
    // Leaving brings no contact points, so the effects must end without reading one.
    audio->onCollisionExit(hit(0.0f, {}));
    EXPECT_FALSE(sparking());
    EXPECT_FALSE(shake->collisionShaking);
}

TEST_F(Impacts, AFurtherColliderPlaysThemThroughTheCarWithoutShakingTheCamera) {
    Korvath::CollisionEffects* effects = nullptr;
    world.build([&] {
        effects = &world.activeScene()
                       .createObject("Bumper", &root->transform())
                       .addComponent<Korvath::CollisionEffects>();
        return 0;
    });
    // The test never sets carAudio; the new component must have found the car's audio by the end
    // of this frame.
    frame();
    ASSERT_EQ(effects->carAudio.get(), audio);
    std::vector<engine::ContactPoint> contacts(1);
    contacts[0].point = vec3(0.0f, 0.3f, 2.1f);
    effects->onCollisionEnter(hit(5.0f, contacts));
    EXPECT_FALSE(audio->collisionSource->isPlaying());
    effects->onCollisionEnter(hit(9.0f, contacts));
    EXPECT_TRUE(audio->collisionSource->isPlaying());
    EXPECT_TRUE(sparking());
    EXPECT_EQ(light->intensity, 0.0f) << "only the car's own impacts light the sparks";
    EXPECT_FALSE(shake->collisionShaking);
    effects->onCollisionExit(hit(0.0f, {}));
    EXPECT_FALSE(sparking());
}

using Backfires = BareCar;

// Held at the line at full throttle the revs run a 0.14 s triangle between 0.6 and 1 and the
// exhausts pop at random 0.3 to 1 s apart, one sequence however often it is asked for; letting
// off ends it.
TEST_F(Backfires, PopAtRandomWhileRevvingAtTheLineAndStopWhenLetOff) {
    controller->Clutch = true;
    controller->throttleInput = 1.0f;
    // Measuring before the revs reach the band would pull `lowest` under 0.6 and fail the check
    // after the loop.
    run(0.6f);  // revs climb to 0.6 first
    ASSERT_GE(controller->Revs, 0.6f);
    std::vector<double> popTimes;
    // Both start outside the range of the revs, so the first frame replaces them.
    float lowest = 2.0f, highest = 0.0f;
    int last = flames();
    for (float t = 0; t < 8.0f; t += kFrame) {
        frame();
        lowest = std::min(lowest, controller->Revs);
        highest = std::max(highest, controller->Revs);
        EXPECT_TRUE(controller->shaking);
        if (flames() != last) {
            // Two sequences popping in the same frame would show as 20 here, which the gap check
            // below could not see.
            EXPECT_EQ(flames() - last, 10) << "one burst a pop";
            popTimes.push_back(world.time().time);
            last = flames();
        }
    }
    EXPECT_GE(lowest, 0.6f);
    EXPECT_LE(highest, 1.0f);
    // The band is 0.4 wide, but frames 0.02 s apart can miss the peaks of so short a triangle, so
    // a swing of 0.3 is enough.
    EXPECT_GT(highest - lowest, 0.3f) << "the revs do not oscillate";
    ASSERT_GE(popTimes.size(), 8u);
    // 27 pops have 26 gaps, at least 7.8 s; a 28th would need 8.1 s, more than the loop runs.
    EXPECT_LE(popTimes.size(), 27u);
    for (std::size_t i = 1; i < popTimes.size(); ++i) {
        EXPECT_GE(popTimes[i] - popTimes[i - 1], 0.3 - 1e-3) << "two sequences at once";
        // A wait that runs out between two frames is seen on the next one, hence the extra frame
        // on the upper limit.
        EXPECT_LE(popTimes[i] - popTimes[i - 1], 1.0 + kFrame + 1e-3);
    }
    EXPECT_EQ(systemOf(audio->exhaustFlame[1].get()).particleCount(), flames()) << "every exhaust pops";

    controller->throttleInput = 0.99f;  // not quite flat out
    frame();
    EXPECT_TRUE(audio->stopRandom);
    EXPECT_FALSE(controller->shaking);
    // The stop is asked for at once, but the sequence may still be waiting for its next pop; 1.2 s
    // outlasts the longest wait of 1 s.
    run(1.2f);
    EXPECT_FALSE(audio->isFlamePlaying);
    const int after = flames();
    run(3.0f);
    EXPECT_EQ(flames(), after) << "popped after letting off";
}

class OpponentNitro : public BareCar {
  protected:
    OpponentNitro() : BareCar(false) {}
    bool lit() { return systemOf(racerNitro->nitroParticles[0].get()).emitting; }
};

// An opponent's boost: nothing for its first ten seconds, then a coin flip every
// randomizerDelay seconds that lightens it (unless it is in a speed zone or has a car ahead) and
// lights its flames, with the mass restored exactly when the flip says off.
TEST_F(OpponentNitro, FlipsEveryFewSecondsAfterTenAndRestoresTheMassExactly) {
    const float mass = racerNitro->mass;
    // The fixture sets only the body's mass, so this shows the nitro has recorded it for restoring
    // later.
    ASSERT_EQ(mass, 1200.0f);
    racerNitro->raceIsStarted = true;
    racerNitro->nitroBoost = Korvath::NitroBoostPower::X3;
    // Stops just short of ten seconds, so that rounding cannot let the first flip into this loop.
    for (float t = 0; t < 9.9f; t += kFrame) {
        frame();
        ASSERT_EQ(body->mass, mass) << "burned at " << t << " s";
        ASSERT_FALSE(lit());
    }
    // 40 s, about 40 flips: the state only ever changes a whole number of delays after the first.
    int on = 0, off = 0;
    double firstChange = -1.0;
    bool lastState = racerNitro->nitroState;
    for (int i = 0; i < 2000; ++i) {
        frame();
        const bool state = racerNitro->nitroState;
        // Compared exactly: with X3 the body weighs either 1200 or 300, and a mass restored with a
        // rounding error would fail.
        ASSERT_TRUE(body->mass == mass || body->mass == mass * 0.25f) << body->mass;
        ASSERT_EQ(body->mass != mass, state);
        ASSERT_EQ(lit(), state);
        ASSERT_EQ(racerNitro->nitroSource->isPlaying(), state);
        (state ? on : off) += 1;
        if (state != lastState) {
            const double t = world.time().time;
            // The first change seen becomes the origin for the later ones. With a delay of 1 s, a
            // change 7.02 s after it is 0.02 from a whole number and passes, while one at 7.5 s
            // fails.
            if (firstChange < 0.0) firstChange = t;
            const double delays = (t - firstChange) / racerNitro->randomizerDelay;
            EXPECT_NEAR(delays, std::round(delays), 0.03) << "changed between flips at " << t;
        }
        lastState = state;
    }
    // A fair coin gives about 1000 of the 2000 frames to each side; 400 frames are 8 flips of 40,
    // which leaves wide room for chance.
    EXPECT_GT(on, 400);
    EXPECT_GT(off, 400);

    // With a car ahead a flip that says on leaves the mass and the flames alone; a running boost
    // lasts until the next flip.
    racerNitro->frontHit = true;
    // Longer than one delay, so a boost still burning when the car ahead appeared has met its next
    // flip before the mass is checked.
    run(1.1f);
    int saidOn = 0;
    for (int i = 0; i < 1000; ++i) {
        frame();
        if (racerNitro->nitroState) ++saidOn;
        ASSERT_EQ(body->mass, mass);
        ASSERT_FALSE(lit());
    }
    // Here nitroState is the coin's answer alone, no longer tied to mass and flames. Over 100
    // frames of "on" means at least three such flips were held back, so the loop did not pass
    // merely because the coin kept saying off.
    EXPECT_GT(saidOn, 100);
}

}  // namespace
