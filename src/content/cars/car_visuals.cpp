#include "content/cars/car_visuals.h"

#include "content/cars/car_part_meshes.h"
#include "content/cars/car_variants.h"
#include "content/cars/dash_dials.h"
#include "content/cars/mesh_convert.h"
#include "content/geometry/car_body.h"
#include "content/look/material_library.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "vehicle/car_damage.h"
#include "vehicle/trubek_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace content {

using engine::Colour;
using engine::MaterialPtr;

namespace {

constexpr std::array<Colour, kPaintCount> kPaints{Colour(0.80f, 0.05f, 0.04f), Colour(0.04f, 0.20f, 0.70f),
                                                  Colour(0.95f, 0.95f, 0.95f), Colour(0.05f, 0.05f, 0.06f),
                                                  Colour(0.95f, 0.60f, 0.05f), Colour(0.10f, 0.55f, 0.25f),
                                                  Colour(0.55f, 0.56f, 0.60f), Colour(0.45f, 0.10f, 0.60f)};

/// The materials of one car, by slot name: its own paint and brake lamps, the scene's shared parts.
std::map<std::string, MaterialPtr> carMaterials(engine::Scene& scene, int paint, const std::string& carName) {
    const Colour paintColour = kPaints[static_cast<std::size_t>(std::clamp(paint, 0, kPaintCount - 1))];
    MaterialLibrary& library = MaterialLibrary::of(scene);
    std::map<std::string, MaterialPtr> m;
    for (const char* slot : {"glass", "glass_inner", "grille", "trim", "chrome", "lamp_front", "lamp_tail",
                             "interior", "upholstery", "headliner", "gauge", "needle", "rubber", "rim"})
        m[slot] = library.carPart(slot);
    m["paint"] = library.carPaint(paintColour, carName + " Paint");
    m["lamp_brake"] =
        library.lamp(carName + " Brake Lamp", Colour(0.45f, 0.015f, 0.015f), Colour(0, 0, 0, 1));
    m["lamp_brake"]->enableKeyword(engine::ShaderIds::get().emissionKeyword);  // the controller drives it
    m["neon"] = library.neon(Colour(0.1f, 0.6f, 1.0f));
    return m;
}

/// The lowest level's car shadow: the engine's disc, on the ground where the wheels touch. With
/// every wheel in the air the ground reads as far below, so the disc fades out.
/// From outside, the cabin shows only through tinted glass, which hides its finer detail: it
/// keeps every triangle only for the driver's own view from inside it.
constexpr std::array<LodStep, 3> kCabinLodSteps{{{0.015f, 2.5f}, {0.04f, 15.0f}, {0.1f, 37.0f}}};

/// Gives the mesh on `o` its part's simpler levels, shared with every car of the model.
void addLods(engine::Object& o, const std::vector<engine::Mesh::Lod>& lods) {
    if (auto* filter = o.getComponent<engine::MeshFilter>(); filter && filter->mesh)
        filter->mesh->lods = lods;
}

void addBlobShadow(engine::Object& root, Korvath::TrubekController& controller) {
    auto& blob = root.addComponent<engine::BlobShadow>();
    blob.size = engine::vec2(2.2f, 4.8f);
    blob.opacity = 0.7f;
    engine::Ref<Korvath::TrubekController> ref;
    ref = controller;
    blob.groundHeightAt = [car = ref](const engine::vec3& at) {
        float sum = 0.0f;
        int grounded = 0;
        if (const Korvath::TrubekController* c = car.get())
            for (const auto& wheel : c->Wheel_Colliders) {
                engine::WheelHit hit;
                if (!wheel || !wheel->getGroundHit(hit)) continue;
                sum += hit.point.y;
                ++grounded;
            }
        return grounded > 0 ? sum / float(grounded) : at.y - 100.0f;
    };
}

/// Dents land on the body and every part fitted to it, hidden variants included (a loader may
/// show one later), but not on the wheels, whose meshes the scene's cars share.
void keepWheelsWhole(engine::Object& root, engine::Object& body,
                     const std::array<engine::Object*, 4>& tyres) {
    auto* damage = root.getComponent<Korvath::CarDamage>();
    if (!damage) return;
    const auto onWheel = [&](const engine::MeshFilter& filter) {
        return std::any_of(tyres.begin(), tyres.end(), [&](const engine::Object* tyre) {
            return tyre && filter.transform().isChildOf(tyre->transform());
        });
    };
    for (engine::MeshFilter* filter : body.getComponentsInChildren<engine::MeshFilter>(true))
        if (!onWheel(*filter)) damage->MeshList.emplace_back(*filter);
}

/// The cockpit dials' needles as parts of their own, turned by the car's revs and speed.
void addDialNeedles(engine::Object& root, engine::Object& body, Korvath::TrubekController& controller,
                    const CarMeshes& meshes,
                    const std::function<engine::MaterialPtr(const std::string& slot)>& materialFor) {
    engine::Scene& scene = body.scene();
    auto& dials = root.addComponent<DashDials>();
    dials.car = controller;
    dials.fullScaleMph = std::max(160.0f, std::ceil(controller.maxSpeed * 1.25f / 20.0f) * 20.0f);
    const char* names[] = {"Rev Needle", "Speed Needle"};
    for (std::size_t i = 0; i < meshes.dialPivots.size(); ++i) {
        engine::Object& needle = scene.createObject(names[i], &body.transform());
        const engine::mat4& pivot = meshes.dialPivots[i];
        const quat rest = glm::normalize(glm::quat_cast(engine::mat3(pivot)));
        needle.transform().setLocalPosition(engine::vec3(pivot[3]));
        needle.transform().setLocalRotation(rest);
        addMeshRenderer(needle, meshes.dialNeedle, names[i], materialFor);
        needle.getComponent<engine::MeshRenderer>()->shadowCasting = engine::ShadowCasting::Off;
        (i == 0 ? dials.revNeedle : dials.speedNeedle) = needle.transform();
        (i == 0 ? dials.revRest : dials.speedRest) = rest;
    }
}

}  // namespace

void addCarVisuals(engine::Object& root, engine::Object& body, Korvath::TrubekController& controller,
                   const CarModel& model, int paint, bool player) {
    const CarMeshes meshes = buildCarBody(model.shape);
    auto materials = carMaterials(body.scene(), paint, model.shape.name);
    auto materialFor = [&](const std::string& slot) {
        auto it = materials.find(slot);
        return it != materials.end() ? it->second : materials["trim"];
    };
    controller.brakeMaterial = materials["lamp_brake"];
    addBlobShadow(root, controller);
    engine::Scene& scene = body.scene();
    CarPartMeshes& parts = CarPartMeshes::of(scene);
    const std::string bodyName = model.shape.name + " Body";
    addMeshRenderer(body, meshes.body, bodyName, materialFor);
    addLods(body, parts.lods(bodyName, meshes.body));
    engine::Object& interior = scene.createObject("Interior", &body.transform());
    MeshData inside = meshes.interior;
    MeshBuilder(inside).append(meshes.cabin);
    addMeshRenderer(interior, inside, "Interior", materialFor);
    addLods(interior, parts.lods(model.shape.name + " Interior", inside, kCabinLodSteps));
    // The shell's shadow covers the cabin; seats and dash shading each other inside it would
    // cost a car's worth of triangles in every cascade and barely show.
    interior.getComponent<engine::MeshRenderer>()->shadowCasting = engine::ShadowCasting::Off;
    // The controller turns the "Steering Wheel" object to the car's rotation x a 34 degree tilt x
    // the steer; the mesh below it undoes that tilt so that it sits as the cockpit was built.
    engine::Object& wheel = scene.createObject("Steering Wheel", &body.transform());
    const engine::mat4& pivot = meshes.steeringPivot;
    const engine::quat tilt = engine::eulerToQuat(engine::vec3(34.0f, 0.0f, 0.0f));
    wheel.transform().setLocalPosition(engine::vec3(pivot[3]));
    wheel.transform().setLocalRotation(tilt);
    engine::Object& wheelMesh = scene.createObject("Steering Wheel Mesh", &wheel.transform());
    wheelMesh.transform().setLocalRotation(glm::inverse(tilt) *
                                           glm::normalize(glm::quat_cast(engine::mat3(pivot))));
    addMeshRenderer(wheelMesh, meshes.steeringWheel, "Steering Wheel", materialFor);
    addLods(wheelMesh, parts.lods(model.shape.name + " Steering Wheel", meshes.steeringWheel));
    wheelMesh.getComponent<engine::MeshRenderer>()->shadowCasting = engine::ShadowCasting::Off;
    controller.steeringWheel = &wheel.transform();
    if (player) addDialNeedles(root, body, controller, meshes, materialFor);
    // A tyre on every wheel mesh; the left side is the right-hand wheel turned round. No car dents
    // or repaints its wheels, so every wheel of this size shares one tyre mesh.
    const engine::MeshPtr tyreMesh = parts.get("Tyre", model.shape.wheels, meshes.tyre);
    std::array<engine::Object*, 4> tyres{};
    for (std::size_t i = 0; i < controller.Wheel_Transforms.size(); ++i) {
        engine::Object& holder = controller.Wheel_Transforms[i]->object();
        engine::Object& turned = scene.createObject("Tyre", &holder.transform());
        if (i % 2 == 0) turned.transform().setLocalEulerAngles(engine::vec3(0.0f, 180.0f, 0.0f));
        addMeshRenderer(turned, tyreMesh, meshes.tyre, materialFor);
        if (i < tyres.size()) tyres[i] = &turned;
    }
    addCarVariants(root, body, tyres, meshes, model.shape.wheels, materialFor);
    keepWheelsWhole(root, body, tyres);
}

}  // namespace content
