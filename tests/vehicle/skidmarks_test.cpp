// Tyre trails: the shared ring and its mesh, and a wheel that slides sideways at a set speed.
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "vehicle/skidmarks_manager.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/trubek_controller.h"
#include "vehicle/wheel_skidmarks.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Object;
using engine::vec3;
using Section = Korvath::Skidmarks_Manager::markSection;

class Ring : public ::testing::Test {
  protected:
    Ring() {
        world.build([&] {
            Object& o = world.activeScene().createObject("Skidmarks");
            o.transform().setPosition(vec3(3.0f, 1.0f, -2.0f));
            marks = &o.addComponent<Korvath::Skidmarks_Manager>();
            return 0;
        });
        world.frame(0.02f);
    }
    /// A straight trail along +z, one section every 0.5 m; returns the last index.
    int trail(int sections, int last = -1, float x = 0.0f) {
        for (int i = 0; i < sections; ++i)
            last = marks->AddSkidMark(vec3(x, 0.0f, 0.5f * static_cast<float>(marks->numMarks)),
                                      vec3(0, 1, 0), 0.5f, last);
        return last;
    }
    std::size_t quads() {
        world.frame(0.02f);
        return marks->mesh()->vertices.size() / 4;
    }
    engine::World world;
    Korvath::Skidmarks_Manager* marks = nullptr;
};

TEST_F(Ring, MovesToTheOriginAndRefusesNegativeOpacity) {
    EXPECT_EQ(marks->transform().position(), vec3(0.0f));
    EXPECT_EQ(marks->AddSkidMark(vec3(0.0f), vec3(0, 1, 0), -0.01f, -1), -1);
    EXPECT_EQ(marks->numMarks, 0);
    EXPECT_EQ(marks->AddSkidMark(vec3(0.0f), vec3(0, 1, 0), 3.0f, -1), 0);
    EXPECT_EQ(marks->skidmarks[0].intensity, 1.0f);
}

// One section draws nothing, two draw a quad of no length, the third the first visible one;
// the quad's edges lie across the trail at the mark width, lifted off the ground, with the
// opacity in the vertex alpha.
TEST_F(Ring, ATrailDrawsAStripOfQuadsBetweenItsSections) {
    marks->AddSkidMark(vec3(0, 0, 0), vec3(0, 1, 0), 0.2f, -1);
    EXPECT_EQ(quads(), 0u);
    marks->AddSkidMark(vec3(0, 0, 1), vec3(0, 1, 0), 0.3f, 0);
    ASSERT_EQ(quads(), 1u);
    const auto& first = marks->mesh()->vertices;
    EXPECT_LT(glm::length(first[0] - first[2]), 1e-6f) << "the first quad has no length";
    marks->AddSkidMark(vec3(0, 0, 2), vec3(0, 1, 0), 0.6f, 1);
    ASSERT_EQ(quads(), 2u);
    const auto& v = marks->mesh()->vertices;
    const auto& colours = marks->mesh()->colours;
    // Second quad: from section 1 to section 2, 1 m long, 0.275 m wide, 0.02 m up.
    EXPECT_NEAR(glm::length(v[6] - v[4]), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(v[4] - v[5]), marks->markWidth, 1e-5f);
    EXPECT_NEAR(v[4].y, marks->groundOffset, 1e-6f);
    EXPECT_NEAR(std::abs(v[4].x - v[5].x), marks->markWidth, 1e-5f) << "edges lie across the trail";
    EXPECT_FLOAT_EQ(colours[4].a, 0.3f);
    EXPECT_FLOAT_EQ(colours[6].a, 0.6f);
    const auto& t = marks->mesh()->triangles();
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(std::vector<std::uint32_t>(t.begin() + 6, t.end()),
              (std::vector<std::uint32_t>{4, 6, 5, 6, 7, 5}));
}

TEST_F(Ring, OverwritesTheOldestSlotsOnceFullAndDropsQuadsWhoseStartIsGone) {
    const int count = marks->maxMarks + 10;
    trail(count);
    EXPECT_EQ(marks->numMarks, count);
    for (int i = 0; i < 10; ++i) {
        const Section& s = marks->skidmarks[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.lastIndex, marks->maxMarks + i - 1) << "slot " << i;
        EXPECT_NEAR(s.pos.z, 0.5f * static_cast<float>(marks->maxMarks + i), 1e-3f);
    }
    // Sections 10 and 11 link back to 9 and 10, which are gone or the oldest left: no quads.
    EXPECT_EQ(quads(), static_cast<std::size_t>(marks->maxMarks - 2));
    // A separate trail beside it adds its own strip.
    trail(3, -1, 5.0f);
    EXPECT_EQ(quads(), static_cast<std::size_t>(marks->maxMarks - 2 - 3 + 2));
}

// The ring's size and a section's previous index come from data and callers: whatever they are,
// and however the size changes during the race, every section lands in the ring, the mesh draws
// only the trail itself, and the newest sections outlive a change of size.
class RingOutOfRange : public Ring {
  protected:
    static constexpr float kTrailX = 5.0f;  // the trail runs along x = 5, well clear of the origin
    /// Every vertex lies on the trail.
    void expectOnTheTrail() {
        for (const vec3& v : marks->mesh()->vertices) {
            ASSERT_NEAR(v.x, kTrailX, marks->markWidth) << "a quad reaches off the trail";
            ASSERT_GE(v.z, 0.0f);
            ASSERT_LE(v.z, 0.5f * static_cast<float>(marks->numMarks));
        }
    }
};

TEST_F(RingOutOfRange, ARingSizeChangedDuringTheRaceKeepsTheNewestSections) {
    struct Case {
        int first;   // ring size for the first sections
        int before;  // sections added at that size
        int second;  // the size set next
        int after;   // sections added then, the trail going on
        int ring;    // the size the ring takes
        std::size_t quads;
    };
    for (const Case& k :
         {Case{1024, 3, 0, 37, 1, 0}, Case{1024, 3, -3, 37, 1, 0}, Case{1024, 3, 1, 37, 1, 0},
          Case{1024, 3, 8, 37, 8, 6}, Case{1024, 3, 2048, 37, 2048, 39},
          Case{1024, 3, std::numeric_limits<int>::max(), 37, 1 << 16, 39}, Case{4, 10, 16, 10, 16, 13},
          Case{4, 10, 64, 10, 64, 13}, Case{64, 30, 4, 2, 4, 2}}) {
        SCOPED_TRACE(::testing::Message() << k.first << " then " << k.second);
        marks->numMarks = 0;
        marks->maxMarks = k.first;
        int last = trail(k.before, -1, kTrailX);
        marks->maxMarks = k.second;
        last = trail(k.after, last, kTrailX);
        EXPECT_EQ(marks->maxMarks, k.ring);
        EXPECT_EQ(marks->skidmarks.size(), static_cast<std::size_t>(k.ring));
        EXPECT_EQ(last, k.before + k.after - 1);
        EXPECT_EQ(quads(), k.quads);
        expectOnTheTrail();
    }
}

TEST_F(RingOutOfRange, APreviousIndexThatNamesNoSectionStartsANewTrail) {
    for (int stray :
         {-2, -1000, std::numeric_limits<int>::min(), 5, 6, 1000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(stray);
        marks->numMarks = 0;
        marks->maxMarks = 16;
        trail(5, -1, kTrailX);  // sections 0 to 4
        const int index = marks->AddSkidMark(vec3(kTrailX, 0.0f, 2.5f), vec3(0, 1, 0), 0.5f, stray);
        ASSERT_EQ(index, 5);
        EXPECT_EQ(marks->skidmarks[5].lastIndex, -1);
        EXPECT_EQ(quads(), 4u) << "the stray section draws nothing by itself";
        trail(2, index, kTrailX);
        EXPECT_EQ(quads(), 6u) << "and begins a trail of its own";
        expectOnTheTrail();
    }
}

// A car held up by one wheel on a kinematic body: each physics step it is given a sideways
// speed, which the wheel reads as exactly that much sideways slip.
class SlidingWheel : public ::testing::Test {
  protected:
    SlidingWheel() : device(engine::AudioDevice::loopback()) {
        engine::installPhysics(world);
        world.provide(&device);
        const std::vector<float> hiss(4410, 0.1f);
        world.build([&] {
            engine::Scene& s = world.activeScene();
            road = &s.createObject("Road");
            road->setTag("Road");
            road->transform().setPosition(vec3(0.0f, -0.5f, 0.0f));
            road->addComponent<engine::BoxCollider>().size = vec3(50.0f, 1.0f, 50.0f);
            marks = &s.createObject("Skidmarks").addComponent<Korvath::Skidmarks_Manager>();
            Object& car = s.createObject("Car");
            body = &car.addComponent<engine::RigidBody>();
            body->isKinematic = true;
            car.addComponent<engine::BoxCollider>().center = vec3(0.0f, 1.0f, 0.0f);
            auto& controller = car.addComponent<Korvath::TrubekController>();
            audio = &car.addComponent<Korvath::TrubekAudio>();
            Object& w = s.createObject("Wheel", &car.transform());
            w.transform().setLocalPosition(vec3(0.0f, 0.3f, 0.0f));
            wheel = &w.addComponent<engine::WheelCollider>();
            skid = &w.addComponent<Korvath::WheelSkidmarks>();
            controller.Wheel_Colliders.push_back(wheel);
            controller.Wheel_Transforms.push_back(&w.transform());
            auto& sound = s.createObject("Skid Sound", &car.transform()).addComponent<engine::AudioSource>();
            sound.playOnAwake = false;
            audio->asphaltSkidSource = &sound;
            audio->asphaltSkidClip = engine::AudioClip(device, "hiss", hiss);
            Object& smoke = s.createObject("Smoke", &car.transform());
            smoke.addComponent<engine::ParticleSystem>();
            audio->wheelSmokes.push_back(&smoke);
            car.addComponent<Pusher>().owner = this;
            return 0;
        });
        step();
        audio->raceIsStarted = true;
    }

    /// Sets the body's sideways speed at the start of every physics step.
    class Pusher : public engine::Component {
      public:
        SlidingWheel* owner = nullptr;
        void fixedUpdate() override {
            owner->body->setVelocity(vec3(owner->sideways, 0.0f, 0.0f));
            owner->body->setAngularVelocity(vec3(0.0f));
        }
    };

    void step() { world.frame(0.02f); }
    /// Slides for two steps: the first sets the contact's slip, the second marks from it.
    void slide(float speed) {
        sideways = speed;
        step();
        step();
    }
    bool smoking() { return audio->wheelSmokes[0]->getComponent<engine::ParticleSystem>()->emitting; }

    engine::AudioDevice device;
    engine::World world;
    Object* road = nullptr;
    engine::RigidBody* body = nullptr;
    engine::WheelCollider* wheel = nullptr;
    Korvath::WheelSkidmarks* skid = nullptr;
    Korvath::TrubekAudio* audio = nullptr;
    Korvath::Skidmarks_Manager* marks = nullptr;
    float sideways = 0.0f;
};

TEST_F(SlidingWheel, MarksOnlyAboveTheStartSlipWithHalfTheSlipAsOpacity) {
    engine::WheelHit hit;
    struct Case {
        float slip;
        bool marks;
        float opacity;
    };
    for (const Case& c : {Case{0.4f, false, 0.0f}, Case{0.41f, true, 0.205f}, Case{-1.2f, true, 0.6f},
                          Case{2.5f, true, 1.0f}}) {
        SCOPED_TRACE(c.slip);
        slide(0.0f);
        const int before = marks->numMarks;
        slide(c.slip);
        ASSERT_TRUE(wheel->getGroundHit(hit));
        ASSERT_EQ(hit.sidewaysSlip, c.slip) << "the fixture does not set the slip exactly";
        EXPECT_EQ(marks->numMarks > before, c.marks);
        EXPECT_EQ(smoking(), c.marks);
        EXPECT_EQ(audio->asphaltSkidSource->isPlaying(), c.marks);
        EXPECT_EQ(audio->checkWheel[0], c.marks);
        if (c.marks) {
            EXPECT_EQ(skid->lastSkidmark, marks->numMarks - 1);
            EXPECT_FLOAT_EQ(marks->skidmarks[static_cast<std::size_t>(skid->lastSkidmark)].intensity,
                            c.opacity);
        } else {
            EXPECT_EQ(skid->lastSkidmark, -1);
        }
    }
}

TEST_F(SlidingWheel, ATrailChainsWhileSlidingAndEndsOffTheRoadOrBeforeTheStart) {
    slide(1.0f);
    const int first = skid->lastSkidmark;
    ASSERT_GE(first, 0);
    step();
    EXPECT_EQ(marks->skidmarks[static_cast<std::size_t>(skid->lastSkidmark)].lastIndex, first)
        << "each section links to the wheel's previous one";
    // Off the road: the trail ends, the sound and smoke stop.
    road->setTag("Untagged");
    step();
    EXPECT_EQ(skid->lastSkidmark, -1);
    EXPECT_FALSE(smoking());
    EXPECT_FALSE(audio->asphaltSkidSource->isPlaying());
    // Back on the road a new trail starts.
    road->setTag("Road");
    const int count = marks->numMarks;
    step();
    ASSERT_EQ(marks->numMarks, count + 1);
    EXPECT_EQ(marks->skidmarks[static_cast<std::size_t>(count % marks->maxMarks)].lastIndex, -1);
    // Nothing marks before the race has started.
    audio->raceIsStarted = false;
    slide(2.0f);
    EXPECT_EQ(marks->numMarks, count + 1);
}

}  // namespace
