#include "content/cars/car_template.h"

#include "content/cars/car_visuals.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/render/motion_blur_body.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/car_ai.h"
#include "race/car_position.h"
#include "vehicle/car_damage.h"
#include "vehicle/car_health.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/trubek_controller.h"
#include "vehicle/wheel_skidmarks.h"

#include <array>

namespace content {

using engine::Object;
using engine::Ref;

namespace {

constexpr std::array<const char*, 4> kWheelNames{"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

Object& child(Object& parent, const std::string& name, const vec3& local) {
    Object& o = parent.scene().createObject(name, &parent.transform());
    o.transform().setLocalPosition(local);
    return o;
}

engine::AudioSource& source(Object& parent, const std::string& name, const vec3& local, bool spatial) {
    auto& s = child(parent, name, local).addComponent<engine::AudioSource>();
    s.playOnAwake = false;
    s.spatialBlend = spatial ? 1.0f : 0.0f;
    s.minDistance = 4.0f;
    s.maxDistance = 150.0f;
    return s;
}

engine::ParticleSystem& particles(Object& parent, const std::string& name, const vec3& local) {
    auto& ps = child(parent, name, local).addComponent<engine::ParticleSystem>();
    ps.emitting = false;
    return ps;
}

void tyreSmoke(engine::ParticleSystem& ps) {
    // Thin at the tyre, billowing and fading as it drifts up: many faint puffs read as smoke
    // where a few dense ones read as cotton wool.
    ps.rateOverTime = 70.0f;
    ps.lifetime = 1.2f;
    ps.lifetimeRandom = 0.5f;
    ps.startSpeed = 1.0f;
    ps.speedRandom = 0.6f;
    ps.spreadAngle = 55.0f;
    ps.emitBox = vec3(0.08f, 0.02f, 0.1f);
    ps.size = {0.3f, 1.8f};
    ps.colour = {engine::Colour(0.78f, 0.78f, 0.8f, 0.12f), engine::Colour(0.85f, 0.85f, 0.87f, 0.0f)};
    ps.gravity = vec3(0.0f, 0.5f, 0.0f);
    ps.drag = 1.8f;
    ps.softDistance = 0.4f;
}

void flame(engine::ParticleSystem& ps) {
    // A short tapering tongue: fast, tightly coned particles that shrink and redden as they go.
    ps.rateOverTime = 260.0f;
    ps.lifetime = 0.11f;
    ps.lifetimeRandom = 0.03f;
    ps.startSpeed = 7.0f;
    ps.speedRandom = 1.5f;
    ps.spreadAngle = 5.0f;
    ps.size = {0.16f, 0.03f};
    ps.colour = {engine::Colour(3.0f, 1.9f, 0.8f, 1.0f), engine::Colour(1.6f, 0.25f, 0.05f, 0.0f)};
    ps.blend = engine::ParticleBlend::Additive;
    ps.maxParticles = 200;
}

void sparks(engine::ParticleSystem& ps) {
    // Hot specks thrown hard and falling, many enough to read as a shower at a glance.
    ps.rateOverTime = 360.0f;
    ps.lifetime = 0.4f;
    ps.lifetimeRandom = 0.2f;
    ps.startSpeed = 7.0f;
    ps.speedRandom = 4.0f;
    ps.spreadAngle = 65.0f;
    ps.size = {0.06f, 0.015f};
    ps.colour = {engine::Colour(6.0f, 4.2f, 1.6f, 1.0f), engine::Colour(3.0f, 0.7f, 0.1f, 0.0f)};
    ps.gravity = vec3(0.0f, -9.81f, 0.0f);
    ps.drag = 0.5f;
    ps.blend = engine::ParticleBlend::Additive;
}

engine::Light& lamp(Object& parent, const std::string& name, const vec3& local, engine::Colour colour) {
    auto& light = child(parent, name, local).addComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.colour = colour;
    light.range = 4.0f;
    light.intensity = 0.0f;
    light.shadows = engine::LightShadows::None;
    return light;
}

void setUpWheel(engine::WheelCollider& w, const CarShape& shape, const CarHandling& h, bool rear) {
    w.radius = shape.wheels.radius;
    w.suspensionDistance = h.suspensionDistance;
    w.suspensionSpring = {h.springFrequency, h.springDamping, h.springTarget};
    w.forceAppPointDistance = h.forceHeight;
    w.mass = h.wheelMass;
    w.forwardFriction = h.forwardFriction;
    w.sidewaysFriction = h.sidewaysFriction;
    if (rear) w.sidewaysFriction.stiffness = h.rearSidewaysStiffness;
}

int engineKindOf(const std::string& file) {
    const auto& names = carFileNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (file.find(names[i] + ".json") != std::string::npos) return static_cast<int>(i);
    return 0;
}

struct Built {
    Object* root = nullptr;
    Korvath::TrubekController* controller = nullptr;
    Korvath::TrubekAudio* audio = nullptr;
};

void addBody(Built& car, const CarModel& model) {
    const CarHandling& h = model.handling;
    auto& body = car.root->addComponent<engine::RigidBody>();
    body.mass = h.mass;
    body.angularDrag = 0.1f;
    body.interpolation = engine::Interpolation::Interpolate;
    body.collisionDetection = engine::CollisionDetection::Continuous;
    const CarBox box = carCollisionBox(model.shape);
    auto& collider = car.root->addComponent<engine::BoxCollider>();
    collider.center = box.centre;
    collider.size = box.size;
    collider.friction = 0.2f;  // glancing barrier hits scrape and go on
    Object& com = child(*car.root, "Center Of Mass", h.centreOfMass);
    car.controller->centerOfMass = &com.transform();
}

void addWheels(Built& car, const CarModel& model, Object& bodyObject) {
    const CarShape& shape = model.shape;
    const CarHandling& h = model.handling;
    // The wheel object sits at the wheel centre at full compression, so at rest the tyre touches
    // the ground with the car's origin on it.
    const float top = shape.wheels.radius + h.suspensionDistance * (1.0f - h.springTarget);
    for (std::size_t i = 0; i < 4; ++i) {
        const bool rear = i >= 2;
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * shape.wheels.halfTrack;
        const float z = rear ? shape.wheels.rearZ : shape.wheels.frontZ;
        Object& w = child(*car.root, kWheelNames[i], vec3(x, top, z));
        auto& wheel = w.addComponent<engine::WheelCollider>();
        setUpWheel(wheel, shape, h, rear);
        // Marks and smoke once the tyre has let go, not while it works hard in a fast corner.
        w.addComponent<Korvath::WheelSkidmarks>().startSlipValue = h.sidewaysFriction.asymptoteSlip;
        car.controller->Wheel_Colliders.push_back(&wheel);
        Object& mesh =
            child(bodyObject, std::string(kWheelNames[i]) + " Mesh", vec3(x, shape.wheels.radius, z));
        car.controller->Wheel_Transforms.push_back(&mesh.transform());
        // Smoke trails off each tyre.
        auto& smoke = particles(*car.root, std::string(kWheelNames[i]) + " Smoke", vec3(x, 0.1f, z));
        smoke.transform().setLocalEulerAngles(vec3(-20.0f, 180.0f, 0.0f));
        tyreSmoke(smoke);
        car.audio->wheelSmokes.push_back(&smoke.object());
    }
    // The launch skid smokes from the driven pair: put the rear smoke first for rear drive.
    if (h.drive != Korvath::DriveType::Front) {
        auto& s = car.audio->wheelSmokes;
        std::swap(s[0], s[2]);
        std::swap(s[1], s[3]);
    }
}

void addLightsAndEffects(Built& car, const CarModel& model, bool player) {
    const CarShape& shape = model.shape;
    const float rearZ = shape.sections.front().z;
    const float frontZ = shape.sections.back().z;
    const float lampY = shape.sections.front().belt * 0.9f;
    const float lampX = shape.sections.front().halfWidth * 0.7f;
    for (float side : {-1.0f, 1.0f}) {
        car.controller->brakeLights.push_back(&lamp(*car.root, "Brake Light",
                                                    vec3(side * lampX, lampY, rearZ - 0.15f),
                                                    engine::Colour(1, 0.05f, 0.02f)));
        car.controller->reverseLights.push_back(&lamp(*car.root, "Reverse Light",
                                                      vec3(side * lampX * 0.6f, lampY * 0.8f, rearZ - 0.15f),
                                                      engine::Colour(1, 1, 0.95f)));
    }
    const int exhausts = shape.exhausts;
    auto& nitroParticles = player ? car.root->getComponent<Korvath::Nitro_Feature>()->nitroParticles
                                  : car.root->getComponent<Korvath::Racer_Nitro>()->nitroParticles;
    for (int e = 0; e < exhausts; ++e) {
        const float x =
            exhausts == 1 ? 0.35f : (e % 2 == 0 ? -1.0f : 1.0f) * (0.4f + 0.12f * static_cast<float>(e / 2));
        const vec3 at(x, shape.sections.front().sill + 0.08f, rearZ - 0.05f);
        auto& backfire = particles(*car.root, "Exhaust Flame", at);
        backfire.transform().setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
        flame(backfire);
        car.audio->exhaustFlame.push_back(&backfire.object());
        auto& boost = particles(*car.root, "Nitro Flame", at);
        boost.transform().setLocalEulerAngles(vec3(0.0f, 180.0f, 0.0f));
        flame(boost);
        // Nitro burns longer and blue: a white-hot core going violet.
        boost.rateOverTime = 420.0f;
        boost.lifetime = 0.12f;
        boost.startSpeed = 7.0f;
        boost.size = {0.14f, 0.02f};
        boost.colour = {engine::Colour(2.2f, 2.8f, 5.0f, 1.0f), engine::Colour(0.7f, 0.2f, 2.2f, 0.0f)};
        boost.space = engine::ParticleSpace::Local;
        nitroParticles.push_back(&boost.object());
    }
    auto& spark = particles(*car.root, "Collision Spark", vec3(0.0f, 0.5f, frontZ));
    sparks(spark);
    lamp(spark.object(), "Spark Light", vec3(0.0f), engine::Colour(1.0f, 0.6f, 0.2f)).range = 3.0f;
    car.audio->collisionSpark = &spark.object();
    // The ground ray and the sensors start just ahead of the nose, outside the body's box.
    Object& ray = child(*car.root, "Ray Position", vec3(0.0f, 0.5f, frontZ + 0.15f));
    car.root->getComponent<Korvath::Car_AI>()->rayPosition = &ray.transform();
}

/// The driver, progress and damage every car carries; health and its smoke on the player's only.
void addRaceComponents(Built& car, const CarModel& model, const CarSpawn& spawn) {
    auto& driver = car.root->addComponent<Korvath::Car_AI>();
    driver.raycastLayers = engine::kDefaultRaycastLayers;
    // The speed zones set the pace into corners; the driver brakes only when it is well off
    // its line.
    driver.steerLimit = 0.25f;
    // Aiming 16 m ahead rather than 22 follows the line round hairpins instead of cutting
    // into the inside barrier, and keeps a car that has run wide pointing back down the road.
    driver.remainingDistance = 16.0f;
    auto& progress = car.root->addComponent<Korvath::Car_Position>();
    progress.RacerName =
        spawn.racerName.empty() ? (spawn.player ? "Player" : car.root->name()) : spawn.racerName;
    car.root->addComponent<Korvath::CarDamage>();
    if (!spawn.player) return;
    auto& health = car.root->addComponent<Korvath::Car_Health>();
    auto& smoke = particles(*car.root, "Damage Smoke", vec3(0.0f, 0.8f, model.shape.wheels.frontZ));
    tyreSmoke(smoke);
    smoke.colour = {engine::Colour(0.25f, 0.25f, 0.25f, 0.7f), engine::Colour(0.1f, 0.1f, 0.1f, 0.0f)};
    health.damageSmoke = &smoke;
}

void addSound(Built& car, const CarModel& model, const sounds::SoundBank* bank, bool player) {
    Korvath::TrubekAudio& a = *car.audio;
    const bool spatial = !player;
    const float frontZ = model.shape.wheels.frontZ;
    a.engineSource = &source(*car.root, "Engine Sound", vec3(0.0f, 0.5f, frontZ), spatial);
    a.collisionSource = &source(*car.root, "Collision Sound", vec3(0.0f, 0.5f, 0.0f), true);
    a.gearSource = &source(*car.root, "Gear Sound", vec3(0.0f, 0.5f, 0.0f), spatial);
    a.startSkidSource = &source(*car.root, "Start Skid Sound", vec3(0.0f, 0.2f, 0.0f), spatial);
    a.asphaltSkidSource = &source(*car.root, "Skid Sound", vec3(0.0f, 0.2f, 0.0f), spatial);
    a.grassSkidSource = &source(*car.root, "Off Road Sound", vec3(0.0f, 0.2f, 0.0f), spatial);
    a.flameSource =
        &source(*car.root, "Backfire Sound", vec3(0.0f, 0.3f, model.shape.sections.front().z), spatial);
    a.engineVolume = model.handling.engineVolume;
    a.PitchMin = model.handling.pitchMin;
    a.PitchMax = model.handling.pitchMax;
    // One car's mix leaves headroom under the engine: the clips peak near full scale, so the
    // effects sit well below it and the engine with a gear click or a skid stays unlimited.
    a.gearSource->volume = 0.35f;
    a.skidVolume = 0.4f;
    a.startSkidVolume = 0.5f;
    a.collisionVolume = 0.7f;
    a.flameVolume = 0.55f;
    engine::AudioSource& nitroSound = source(*car.root, "Nitro Sound", vec3(0.0f, 0.3f, 0.0f), spatial);
    nitroSound.loop = true;
    nitroSound.volume = 0.45f;
    if (auto* feature = car.root->getComponent<Korvath::Nitro_Feature>()) feature->nitroSource = &nitroSound;
    if (auto* racer = car.root->getComponent<Korvath::Racer_Nitro>()) racer->nitroSource = &nitroSound;
    if (!bank) return;
    const auto& clips = bank->clips();
    a.engineSound = bank->engine(static_cast<sounds::EngineKind>(engineKindOf(model.file)));
    a.gearShift = clips.gearClick;
    a.collisionClip = bank->impact(0);
    a.startSkidClip = clips.tyreSqueal;
    a.asphaltSkidClip = clips.tyreSqueal;
    a.grassSkidClip = clips.offRoad;
    a.flameClip = clips.backfire;
    nitroSound.clip = clips.nitro;
    // The sources hold their clips from the start too: the sound component hands them over only
    // when it starts, and in the garage, where it is switched off at once, it may never start.
    a.engineSource->clip = a.engineSound;
    a.gearSource->clip = a.gearShift;
    a.collisionSource->clip = a.collisionClip;
    a.startSkidSource->clip = a.startSkidClip;
    a.asphaltSkidSource->clip = a.asphaltSkidClip;
    a.grassSkidSource->clip = a.grassSkidClip;
    a.flameSource->clip = a.flameClip;
}

/// The box the camera's motion blur moves with the car: the body with its mirrors and the wheels
/// down to the road, so that a followed car stays sharp.
void addMotionBlurBox(Object& root, const CarModel& model) {
    const CarBox box = carCollisionBox(model.shape);
    constexpr float kMargin = 0.12f;    // metres: mirrors, tyres' bulge
    constexpr float kBelowSill = 0.6f;  // metres: the wheels below the box
    auto& body = root.addComponent<engine::MotionBlurBody>();
    body.localBounds.min = box.centre - box.size * 0.5f - vec3(kMargin, kBelowSill, kMargin);
    body.localBounds.max = box.centre + box.size * 0.5f + vec3(kMargin);
}

void setUpController(Korvath::TrubekController& c, const CarHandling& h) {
    c.driveWheels = h.drive;
    c.enginePower = h.enginePower;
    c.brakePower = h.brakePower;
    c.maxSpeed = h.maxSpeed;
    c.maxSteer = h.maxSteer;
    c.steerSensibility = h.steerSensibility;
    c.brakeFriction = h.brakeFriction;
    c.handBrakeFriction = h.handBrakeFriction;
    c.numberOfGears = h.numberOfGears;
    c.gearRatio = h.gearRatio;
    c.nextGearSpeed = h.nextGearSpeed;
    c.GearShiftDelay = h.gearShiftDelay;
}

}  // namespace

CarBox carCollisionBox(const CarShape& shape) {
    float halfWidth = 0.0f, sill = 1e9f, top = 0.0f;
    for (const CarSection& s : shape.sections) {
        halfWidth = std::max(halfWidth, s.halfWidth);
        sill = std::min(sill, s.sill);
        top = std::max(top, s.top);
    }
    // Slightly higher than the sill, so kerbs do not catch the box before the tyres take them.
    sill += 0.05f;
    const float rear = shape.sections.front().z, front = shape.sections.back().z;
    return {vec3(0.0f, (sill + top) * 0.5f, (rear + front) * 0.5f),
            vec3(halfWidth * 2.0f, top - sill, front - rear)};
}

Object& spawnCar(engine::Scene& scene, const CarModel& model, const CarSpawn& spawn) {
    return scene.world().build([&]() -> Object& {
        Built car;
        car.root = &scene.createObject(model.shape.name);
        car.root->setTag(spawn.player ? "Player" : "Racer");
        car.root->transform().setPositionAndRotation(spawn.position, spawn.rotation);
        car.controller = &car.root->addComponent<Korvath::TrubekController>();
        car.audio = &car.root->addComponent<Korvath::TrubekAudio>();
        setUpController(*car.controller, model.handling);
        addRaceComponents(car, model, spawn);
        if (spawn.player) {
            auto& nitro = car.root->addComponent<Korvath::Nitro_Feature>();
            nitro.nitroBoost = model.handling.nitroBoost;
        } else {
            car.root->addComponent<Korvath::Racer_Nitro>().nitroBoost = model.handling.nitroBoost;
        }
        addBody(car, model);
        addMotionBlurBox(*car.root, model);
        Object& bodyObject = child(*car.root, "Body", vec3(0.0f));
        car.controller->body = &bodyObject;
        addWheels(car, model, bodyObject);
        addLightsAndEffects(car, model, spawn.player);
        addSound(car, model, spawn.sounds, spawn.player);
        if (spawn.player) {
            child(bodyObject, "Dashboard Camera", model.shape.eye());
        }
        if (spawn.visuals)
            addCarVisuals(*car.root, bodyObject, *car.controller, model, spawn.paint, spawn.player);
        return *car.root;
    });
}

}  // namespace content
