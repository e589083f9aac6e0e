#include "content/screens/customised_car.h"

#include "content/cars/car_variants.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "frontend/car_loaders.h"

#include <array>
#include <utility>

namespace content::screens {
namespace {

using Korvath::Colour32;

// The paint range every car offers: red, blue, white, black, orange, green, silver, purple.
constexpr std::array<Colour32, kPaintChoices> kPaints{{{204, 13, 10, 255},
                                                       {10, 51, 178, 255},
                                                       {242, 242, 242, 255},
                                                       {13, 13, 15, 255},
                                                       {242, 153, 13, 255},
                                                       {26, 140, 64, 255},
                                                       {140, 143, 153, 255},
                                                       {115, 26, 153, 255}}};

// Each car's signature paint, by car number, as an index into the range above: hatchback
// orange, coupe blue, muscle red, rally green, GT white, hypercar purple. It takes the first
// place of that car's paints (what a new player sees) and red takes its place, so that every
// car still offers the whole range and six cars side by side differ at a glance.
constexpr std::array<int, 6> kSignature{4, 1, 0, 5, 2, 7};

// Bright enough to light the floor under the car.
constexpr std::array<engine::Colour, kNeonChoices> kNeons{
    engine::Colour(0.1f, 0.6f, 1.0f),  engine::Colour(1.0f, 0.1f, 0.6f), engine::Colour(0.2f, 1.0f, 0.3f),
    engine::Colour(1.0f, 0.5f, 0.05f), engine::Colour(0.6f, 0.2f, 1.0f), engine::Colour(1.0f, 1.0f, 1.0f)};

bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// The renderer that draws the body paint, and the paint's index among its materials.
engine::MeshRenderer* paintRenderer(engine::Object& car, int& index) {
    for (engine::MeshRenderer* r : car.getComponentsInChildren<engine::MeshRenderer>(true))
        for (std::size_t i = 0; i < r->materials.size(); ++i)
            if (r->materials[i] && endsWith(r->materials[i]->name, " Paint")) {
                index = static_cast<int>(i);
                return r;
            }
    return nullptr;
}

/// The part loaders, on the car's root, over the variant objects the car was made with.
void fitParts(engine::Object& car, CarVariants& variants, Korvath::Neon_Loader& neon, int carNumber) {
    auto& rims = car.addComponent<Korvath::Ring_Loader>();
    rims.carID = carNumber;
    rims.rings_1 = variants.rims[0];
    rims.rings_2 = variants.rims[1];
    rims.rings_3 = variants.rims[2];
    rims.rings_4 = variants.rims[3];
    auto& roofs = car.addComponent<Korvath::Roof_Loader>();
    roofs.carID = carNumber;
    roofs.roofs = variants.roofs;
    auto& spoilers = car.addComponent<Korvath::Spoiler_Loader>();
    spoilers.carID = carNumber;
    spoilers.spoilers = variants.spoilers;
    auto& skirts = car.addComponent<Korvath::Custume_Item_Loader>();
    skirts.carID = carNumber;
    skirts.itemName = kSkirtsItem;
    skirts.items = variants.skirts;
    if (engine::Object* strips = variants.neonStrips.get()) {
        strips->setActive(true);
        neon.glow = variants.neonMaterial;
    }
}

}  // namespace

std::vector<Korvath::Colour32> carPaints(int carNumber) {
    std::vector<Colour32> paints(kPaints.begin(), kPaints.end());
    if (carNumber >= 0 && carNumber < static_cast<int>(kSignature.size()))
        std::swap(paints[0],
                  paints[static_cast<std::size_t>(kSignature[static_cast<std::size_t>(carNumber)])]);
    return paints;
}

void fitCustomisation(engine::Object& car, int carNumber) {
    int paintIndex = 0;
    if (engine::MeshRenderer* body = paintRenderer(car, paintIndex)) {
        auto& paint = body->object().addComponent<Korvath::Car_Color>();
        paint.carID = carNumber;
        paint.materialIndex = paintIndex;
        paint.colors = carPaints(carNumber);
    }

    engine::Object& neon = car.scene().createObject("Neon Light", &car.transform());
    neon.transform().setLocalPosition(engine::vec3(0.0f, 0.12f, 0.0f));
    auto& light = neon.addComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.range = 3.2f;
    light.intensity = 2.5f;
    auto& neonLoader = neon.addComponent<Korvath::Neon_Loader>();
    neonLoader.carID = carNumber;
    neonLoader.neons.assign(kNeons.begin(), kNeons.end());

    if (auto* variants = car.getComponent<CarVariants>()) fitParts(car, *variants, neonLoader, carNumber);

    for (engine::Transform* child : car.transform().children())
        if (child->object().name() == "Body") {
            child->object().addComponent<Korvath::Suspension_Loader>().carID = carNumber;
            break;
        }
}

}  // namespace content::screens
