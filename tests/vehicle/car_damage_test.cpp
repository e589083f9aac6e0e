// Dents and breakables on a bare scene: a car root with CarDamage over one small mesh of
// marker vertices, and a breakable prop with a trigger, its sound and one loose piece.
#include "vehicle/car_damage.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <span>

namespace {

using engine::Object;
using engine::vec3;

constexpr float kFrame = 0.02f;
const vec3 kContact(0.0f, 0.0f, 2.0f);  // on the car's nose; the car's centre is the origin

void expectNear(const vec3& actual, const vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Dents : public ::testing::Test {
  protected:
    Dents() {
        engine::installPhysics(world);
        shared = engine::Mesh::create("Shell");
        // Half the range away sideways, exactly at the range, a tenth of a metre up, far away.
        shared->vertices = {kContact + vec3(0.25f, 0.0f, 0.0f), kContact + vec3(0.5f, 0.0f, 0.0f),
                            kContact + vec3(0.0f, 0.1f, 0.0f), vec3(0.0f, 0.0f, -2.0f)};
        world.build([&] {
            engine::Scene& s = world.activeScene();
            Object& root = s.createObject("Car");
            damage = &root.addComponent<Korvath::CarDamage>();
            filter = &s.createObject("Shell", &root.transform()).addComponent<engine::MeshFilter>();
            filter->mesh = shared;
            return 0;
        });
        world.frame(kFrame);
    }

    /// A head-on knock at the nose: the normal points back into the car.
    void knock(float speed, vec3 normal = vec3(0.0f, 0.0f, -1.0f)) {
        engine::Collision c;
        c.relativeVelocity = vec3(0.0f, 0.0f, -speed);
        contact = engine::ContactPoint{kContact, normal, 0.0f};
        c.contacts = std::span<const engine::ContactPoint>(&contact, 1);
        damage->onCollisionEnter(c);
    }
    const std::vector<vec3>& vertices() const { return filter->mesh->vertices; }

    engine::World world;
    engine::MeshPtr shared;
    Korvath::CarDamage* damage = nullptr;
    engine::MeshFilter* filter = nullptr;
    engine::ContactPoint contact;
};

TEST_F(Dents, FallOffWithTheSquaredDistanceAndStayOnThisCar) {
    const std::vector<vec3> before = shared->vertices;
    knock(25.0f);  // strength 25 of 50: half force
    // Half the range moves 75 % of the way; the range itself and beyond stay put.
    expectNear(vertices()[0], before[0] + vec3(0.5f * 0.75f, 0.0f, 0.0f));
    expectNear(vertices()[1], before[1]);
    expectNear(vertices()[2], before[2] + vec3(0.0f, 0.5f * 0.96f, 0.0f));
    expectNear(vertices()[3], before[3]);
    EXPECT_EQ(shared->vertices, before) << "the dent must not reach other cars sharing the mesh";

    damage->Repair();
    EXPECT_EQ(vertices(), before);
}

TEST_F(Dents, HardKnocksClampToFullForceAndGlancingOnesFromInsideDoNothing) {
    const std::vector<vec3> before = shared->vertices;
    knock(25.0f, vec3(0.0f, 0.0f, 1.0f));  // normal away from the centre: strength below 0
    EXPECT_EQ(vertices(), before);
    knock(500.0f);
    expectNear(vertices()[0], before[0] + vec3(0.75f, 0.0f, 0.0f));
}

TEST_F(Dents, TheManipulatorTurnsThePushTowardTheCentre) {
    damage->impactDirManipulator = 1.0f;
    const vec3 start = vertices()[0];
    knock(50.0f);
    const vec3 inward = glm::normalize(vec3(-start.x, 0.0f, -start.z));
    expectNear(vertices()[0], start + inward * 0.75f);
}

TEST(Breakables, LooseTheirPiecesOnceForACarAndGoAfterTheDelay) {
    engine::World world;
    engine::installPhysics(world);
    Korvath::Crack_Trigger* crack = nullptr;
    engine::Ref<Object> prop, piece;
    engine::Collider* car = nullptr;
    engine::Collider* stranger = nullptr;
    world.build([&] {
        engine::Scene& s = world.activeScene();
        prop = &s.createObject("Cone");
        prop->addComponent<engine::BoxCollider>().setTrigger(true);
        prop->addComponent<engine::AudioSource>().playOnAwake = false;
        crack = &prop->addComponent<Korvath::Crack_Trigger>();
        piece = &s.createObject("Cone Piece", &prop->transform());
        crack->crackRigids.push_back(piece);
        Object& racer = s.createObject("Racer Car");
        racer.setTag("Racer");
        car = &racer.addComponent<engine::BoxCollider>();
        stranger = &s.createObject("Ball").addComponent<engine::BoxCollider>();
        return 0;
    });
    world.frame(kFrame);

    crack->onTriggerEnter(*stranger);
    EXPECT_FALSE(piece->getComponent<engine::RigidBody>());
    EXPECT_FALSE(crack->startDestroy);

    crack->onTriggerEnter(*car);
    ASSERT_TRUE(piece->getComponent<engine::RigidBody>());
    for (int i = 0; i < 150; ++i)
        world.frame(kFrame);      // 3 s
    crack->onTriggerEnter(*car);  // a second car neither adds bodies nor restarts the timer
    EXPECT_EQ(piece->getComponentsInChildren<engine::RigidBody>().size(), 1u);
    for (int i = 0; i < 110 && prop; ++i)
        world.frame(kFrame);
    EXPECT_FALSE(prop) << "the prop goes 5 s after the first car";
}

}  // namespace
