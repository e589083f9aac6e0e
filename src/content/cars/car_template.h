#pragma once

#include "content/cars/car_model.h"
#include "engine/core/maths.h"

#include <string>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

namespace sounds {
class SoundBank;
}

/// Where and how to put a car in a scene.
struct CarSpawn {
    bool player = false;          // tag "Player" with the nitro tank and dashboard camera, else "Racer"
    engine::vec3 position{0.0f};  // of the car's origin, on the ground under its middle
    engine::quat rotation{1, 0, 0, 0};
    const sounds::SoundBank* sounds = nullptr;  // none: silent sources
    bool visuals = true;                        // meshes and materials (tests of the driving skip them)
    int paint = 0;                              // index into the paint palette
    std::string racerName;                      // driver name in the standings; empty: "Player" or the car's
};

/// Builds one car from its data file as a single batch: body and wheel meshes, rigid body and
/// collider, four ray-cast wheels with skid marks, lights, smoke, sparks, flames, sound sources
/// and the driving components. Returns the root, which carries the controller.
engine::Object& spawnCar(engine::Scene& scene, const CarModel& model, const CarSpawn& spawn);

/// The body's collision box in car space: centre and full size, metres.
struct CarBox {
    vec3 centre{0.0f};
    vec3 size{1.0f};
};
CarBox carCollisionBox(const CarShape& shape);

}  // namespace content
