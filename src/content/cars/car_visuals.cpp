#include "content/cars/car_visuals.h"

#include "content/cars/mesh_convert.h"
#include "content/geometry/car_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "vehicle/trubek_controller.h"

#include <array>
#include <map>

namespace content {

using engine::Colour;
using engine::MaterialPtr;

namespace {

constexpr std::array<Colour, kPaintCount> kPaints{Colour(0.80f, 0.05f, 0.04f), Colour(0.04f, 0.20f, 0.70f),
                                                  Colour(0.95f, 0.95f, 0.95f), Colour(0.05f, 0.05f, 0.06f),
                                                  Colour(0.95f, 0.60f, 0.05f), Colour(0.10f, 0.55f, 0.25f),
                                                  Colour(0.55f, 0.56f, 0.60f), Colour(0.45f, 0.10f, 0.60f)};

/// The materials of one car, by slot name.
std::map<std::string, MaterialPtr> carMaterials(int paint, const std::string& carName) {
    const Colour paintColour = kPaints[static_cast<std::size_t>(std::clamp(paint, 0, kPaintCount - 1))];
    std::map<std::string, MaterialPtr> m;
    m["paint"] = litMaterial(carName + " Paint", paintColour, 0.6f, 0.85f);
    m["glass"] = litMaterial("Glass", Colour(0.04f, 0.05f, 0.06f), 0.0f, 0.95f);
    m["grille"] = litMaterial("Grille", Colour(0.03f, 0.03f, 0.03f), 0.2f, 0.3f);
    m["trim"] = litMaterial("Trim", Colour(0.06f, 0.06f, 0.07f), 0.0f, 0.4f);
    m["chrome"] = litMaterial("Chrome", Colour(0.9f, 0.9f, 0.92f), 1.0f, 0.9f);
    m["lamp_front"] =
        litMaterial("Head Lamp", Colour(0.9f, 0.9f, 0.85f), 0.0f, 0.9f, Colour(1.5f, 1.5f, 1.4f, 1));
    m["lamp_tail"] = litMaterial("Tail Lamp", Colour(0.5f, 0.02f, 0.02f), 0.0f, 0.8f, Colour(0.6f, 0, 0, 1));
    m["lamp_brake"] = litMaterial(carName + " Brake Lamp", Colour(0.6f, 0.02f, 0.02f), 0.0f, 0.8f);
    m["interior"] = litMaterial("Interior", Colour(0.08f, 0.08f, 0.09f), 0.0f, 0.25f);
    m["rubber"] = litMaterial("Rubber", Colour(0.03f, 0.03f, 0.03f), 0.0f, 0.2f);
    m["rim"] = litMaterial("Rim", Colour(0.7f, 0.7f, 0.72f), 0.9f, 0.7f);
    m["neon"] = litMaterial("Neon", Colour(0.1f, 0.6f, 1.0f), 0.0f, 0.5f, Colour(0.3f, 2.0f, 4.0f, 1));
    return m;
}

}  // namespace

void addCarVisuals(engine::Object& root, engine::Object& body, Korvath::TrubekController& controller,
                   const CarModel& model, int paint) {
    (void)root;
    const CarMeshes meshes = buildCarBody(model.shape);
    auto materials = carMaterials(paint, model.shape.name);
    auto materialFor = [&](const std::string& slot) {
        auto it = materials.find(slot);
        return it != materials.end() ? it->second : materials["trim"];
    };
    controller.brakeMaterial = materials["lamp_brake"];
    addMeshRenderer(body, meshes.body, model.shape.name + " Body", materialFor);
    engine::Scene& scene = body.scene();
    engine::Object& interior = scene.createObject("Interior", &body.transform());
    addMeshRenderer(interior, meshes.interior, "Interior", materialFor);
    addMeshRenderer(scene.createObject("Spoiler", &body.transform()), meshes.spoilers[1], "Spoiler",
                    materialFor);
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
    controller.steeringWheel = &wheel.transform();
    // Tyre and rim on every wheel mesh; the left side is the right-hand wheel turned round.
    for (std::size_t i = 0; i < controller.Wheel_Transforms.size(); ++i) {
        engine::Object& holder = controller.Wheel_Transforms[i]->object();
        engine::Object& turned = scene.createObject("Tyre", &holder.transform());
        if (i % 2 == 0) turned.transform().setLocalEulerAngles(engine::vec3(0.0f, 180.0f, 0.0f));
        addMeshRenderer(turned, meshes.tyre, "Tyre", materialFor);
        addMeshRenderer(scene.createObject("Rim", &turned.transform()), meshes.rims[0], "Rim", materialFor);
    }
}

}  // namespace content
