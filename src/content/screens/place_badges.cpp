/*
 * Gives a car six digit badges above its roof, for places 1 to 6. Each badge is an inactive child
 * of the car that holds a seven-segment digit mesh and a dark plate, and a component on it turns
 * it toward the main camera after the frame's updates. The badges are appended to the car's
 * Car_Position in place order, so that list is the only link between this code and whatever shows
 * them.
 */
#include "content/screens/place_badges.h"

#include "content/cars/mesh_convert.h"
#include "content/geometry/mesh_data.h"
#include "content/geometry/primitives.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "race/car_position.h"

#include <fmt/format.h>

#include <array>

namespace content::screens {
namespace {

using engine::vec3;

/// Keeps its object turned to the main camera, upright.
class FaceCamera : public engine::Component {
  public:
    // Without a tagged camera the badge keeps its last rotation.
    void lateUpdate() override {
        engine::Object* camera = world().findWithTag("MainCamera");
        if (!camera) return;
        vec3 away = transform().position() - camera->transform().position();
        // Dropping the height difference leaves only a turn about the vertical axis, so a high
        // camera doesn't tip the badge back.
        away.y = 0.0f;
        // A camera straight above or below leaves no horizontal direction to look along. Under 1
        // mm apart (0.001 squared is 1e-6) the old rotation stays.
        if (glm::dot(away, away) < 1e-6f) return;
        transform().setRotation(engine::lookRotation(away, vec3(0, 1, 0)));
    }
};

// Seven segments: top, upper right, lower right, bottom, lower left, upper left, middle.
constexpr std::array<std::uint8_t, 6> kDigits{
    0b0000110,  // 1
    0b1011011,  // 2
    0b1001111,  // 3
    0b1100110,  // 4
    0b1101101,  // 5
    0b1111101,  // 6
};

/// A digit of segments 0.12 m thick in a 0.5 x 0.9 m box, centred on the origin.
MeshData digitMesh(int place) {
    // Half sizes. w and h place the centre lines of the strokes, and t adds to them on the
    // outside, so the digit measures 0.62 x 1.02 m overall and fits on the 0.84 x 1.2 m plate.
    constexpr float w = 0.25f, h = 0.45f, t = 0.06f;
    struct Segment {
        vec3 centre, half;
    };
    // The order must match the bits of kDigits, lowest bit first.
    const std::array<Segment, 7> segments{{
        {{0, h, 0}, {w, t, t}},
        {{w, h * 0.5f, 0}, {t, h * 0.5f, t}},
        {{w, -h * 0.5f, 0}, {t, h * 0.5f, t}},
        {{0, -h, 0}, {w, t, t}},
        {{-w, -h * 0.5f, 0}, {t, h * 0.5f, t}},
        {{-w, h * 0.5f, 0}, {t, h * 0.5f, t}},
        {{0, 0, 0}, {w, t, t}},
    }};
    MeshData mesh;
    MeshBuilder builder(mesh);
    // `place` counts from 0 and must stay below 6. Place 0 reads 0b0000110, so only segments 1 and
    // 2, the two on the right, are built.
    const std::uint8_t lit = kDigits[static_cast<std::size_t>(place)];
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (lit & (1u << i))
            builder.append(makeBox("digit", segments[i].half),
                           glm::translate(glm::mat4(1.0f), segments[i].centre));
    return mesh;
}

// Takes the same zero-based place as digitMesh; places 3 to 5 share one off-white.
engine::Colour placeColour(int place) {
    if (place == 0) return {1.0f, 0.78f, 0.2f, 1.0f};   // gold
    if (place == 1) return {0.78f, 0.8f, 0.86f, 1.0f};  // silver
    if (place == 2) return {0.8f, 0.5f, 0.25f, 1.0f};   // bronze
    return {0.95f, 0.96f, 0.98f, 1.0f};
}

}  // namespace

// A car without a Car_Position gets no badges. A second call on the same car would append six
// more.
void addPlaceBadges(engine::Object& car, float roofHeight) {
    auto* progress = car.getComponent<Korvath::Car_Position>();
    if (!progress) return;
    engine::Scene& scene = car.scene();
    const auto plate = litMaterial("Place Badge Plate", engine::Colour(0.05f, 0.06f, 0.08f), 0.0f, 0.3f);
    for (int place = 0; place < static_cast<int>(kDigits.size()); ++place) {
        engine::Object& badge =
            scene.createObject(fmt::format("Place Badge {}", place + 1), &car.transform());
        badge.transform().setLocalPosition(vec3(0.0f, roofHeight + 0.9f, 0.0f));
        badge.addComponent<FaceCamera>();
        const engine::Colour colour = placeColour(place);
        const auto glow =
            litMaterial(fmt::format("Place Badge {}", place + 1),
                        engine::Colour(colour.r * 0.2f, colour.g * 0.2f, colour.b * 0.2f, 1.0f), 0.0f, 0.3f,
                        engine::Colour(colour.r * 2.5f, colour.g * 2.5f, colour.b * 2.5f, 1.0f));
        engine::Object& digit = scene.createObject("Place Digit", &badge.transform());
        // The digit is 0.12 m deep, so here it spans z -0.12 to 0 and stands 0.09 m proud of the
        // plate, whose face is at -0.03.
        digit.transform().setLocalPosition(vec3(0.0f, 0.0f, -0.06f));
        addMeshRenderer(digit, digitMesh(place), "Place Digit", [glow](const std::string&) { return glow; });
        engine::Object& back = scene.createObject("Place Plate", &badge.transform());
        addMeshRenderer(back, makeBox("plate", vec3(0.42f, 0.6f, 0.03f)), "Place Plate",
                        [plate](const std::string&) { return plate; });
        badge.setActive(false);
        progress->localPositions.emplace_back(badge);
    }
}

}  // namespace content::screens
