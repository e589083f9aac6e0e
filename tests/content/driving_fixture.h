#pragma once

#include "content/cars/car_template.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "support/source_dir.h"
#include "vehicle/trubek_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace content::test {

using support::assetPath;

/// A large flat road tagged "Road": a triangle mesh, as the tracks' roads are.
inline void addFlatRoad(engine::World& world) {
    world.build([&] {
        engine::Object& road = world.activeScene().createObject("Road");
        road.setTag("Road");
        auto& mesh = road.addComponent<engine::MeshCollider>();
        mesh.vertices = {{-600, 0, -600}, {-600, 0, 3600}, {600, 0, 3600}, {600, 0, -600}};
        mesh.indices = {0, 1, 2, 0, 2, 3};
        return 0;
    });
}

/// One car on a large flat road, driven by writing its commands frame by frame at a fixed rate.
class DrivingWorld {
  public:
    explicit DrivingWorld(const std::string& car, float fps, bool player = true) : frameTime_(1.0f / fps) {
        engine::installPhysics(world);
        addFlatRoad(world);
        model = loadCarModel(assetPath("cars/" + car + ".json"));
        CarSpawn spawn;
        spawn.player = player;
        spawn.visuals = false;
        root = &spawnCar(world.activeScene(), model, spawn);
        controller = root->getComponent<Korvath::TrubekController>();
        body = root->getComponent<engine::RigidBody>();
        run(0.5f);  // settle on the springs
    }

    float frameTime() const { return frameTime_; }
    void frame() { world.frame(frameTime_); }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += frameTime_)
            frame();
    }
    /// Writes the commands, as the player input does every frame, and runs one frame.
    void drive(float throttle, float steer = 0.0f, bool hand = false) {
        controller->Move(throttle, steer, hand);
        frame();
    }
    float mph() const { return glm::length(body->velocity()) * Korvath::kMphPerMetrePerSecond; }
    float forwardMph() const {
        return glm::dot(body->velocity(), root->transform().forward()) * Korvath::kMphPerMetrePerSecond;
    }
    /// Up axis against the world's: 1 upright, 0 on its side.
    float uprightness() const { return root->transform().up().y; }
    /// Degrees between where the car points and where it goes, on the ground.
    float slipAngle() const {
        engine::vec3 v = body->velocity();
        v.y = 0;
        engine::vec3 f = root->transform().forward();
        f.y = 0;
        if (glm::length(v) < 0.5f) return 0.0f;
        return glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(v), glm::normalize(f)), -1.0f, 1.0f)));
    }
    bool allWheelsGrounded() const {
        for (const auto& w : controller->Wheel_Colliders)
            if (!w->isGrounded()) return false;
        return true;
    }
    /// Full throttle until the speed passes `target` mph; false if it never does in `limit` s.
    bool accelerateTo(float target, float limit = 60.0f) {
        for (float t = 0; t < limit; t += frameTime_) {
            if (mph() >= target) return true;
            drive(1.0f);
        }
        return false;
    }

    engine::World world;
    CarModel model;
    engine::Object* root = nullptr;
    Korvath::TrubekController* controller = nullptr;
    engine::RigidBody* body = nullptr;

  private:
    float frameTime_;
};

}  // namespace content::test
