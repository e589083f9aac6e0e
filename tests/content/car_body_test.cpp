#include "content/geometry/car_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/mesh_checks.h"

namespace content {
namespace {

using testing::assetPath;

const char* const kCars[] = {"hatchback", "coupe", "muscle", "rally", "gt", "hypercar"};

CarShape loadCar(const std::string& name) {
    return loadCarShape(assetPath("cars/" + name + ".json"));
}

class EveryCar : public ::testing::TestWithParam<const char*> {};

/// First surface a ray meets that faces it, as back-face culling draws them: which part, which
/// material slot and how far (metres); an empty part when it meets none.
struct SeenSurface {
    std::string part, material;
    float distance = 0;
};

SeenSurface firstSeen(const std::vector<std::pair<std::string, const MeshData*>>& parts, vec3 from, vec3 dir,
                      const std::string& skipMaterial = "") {
    SeenSurface seen;
    float best = 1e30f;
    for (const auto& [name, mesh] : parts) {
        for (const Submesh& s : mesh->submeshes) {
            if (s.material == skipMaterial) continue;
            for (std::size_t t = 0; t < s.indices.size(); t += 3) {
                const vec3 a = mesh->positions[s.indices[t]];
                const vec3 e1 = mesh->positions[s.indices[t + 1]] - a,
                           e2 = mesh->positions[s.indices[t + 2]] - a;
                if (glm::dot(glm::cross(e1, e2), dir) >= 0.0f) continue;  // culled
                // Moller and Trumbore, "Fast, minimum storage ray/triangle intersection" (1997).
                const vec3 p = glm::cross(dir, e2);
                const float det = glm::dot(e1, p);
                if (std::abs(det) < 1e-12f) continue;
                const vec3 o = from - a;
                const float u = glm::dot(o, p) / det;
                const vec3 q = glm::cross(o, e1);
                const float v = glm::dot(dir, q) / det;
                const float d = glm::dot(e2, q) / det;
                if (u < 0 || v < 0 || u + v > 1 || d <= 0 || d >= best) continue;
                best = d;
                seen = {name, s.material, d};
            }
        }
    }
    return seen;
}

TEST_P(EveryCar, SkinIsClosedOutwardAndDenseEnoughToDent) {
    const CarShape shape = loadCar(GetParam());
    const MeshData skin = buildCarSkin(shape, buildCarHull(shape));
    EXPECT_GT(skin.vertexCount(), 3000u);
    EXPECT_EQ(testing::unmatchedEdges(skin), 0);
    EXPECT_GT(testing::signedVolume(skin), 0.5f * shape.length());
    const testing::TriangleStats stats = testing::triangleStats(skin);
    EXPECT_EQ(stats.degenerate, 0);
    EXPECT_EQ(stats.nonUnitNormals, 0);
    // Smooth normals may lean across a crease, but not turn inside out.
    EXPECT_EQ(stats.normalsAgainst, 0);
    ASSERT_NE(skin.find("glass"), nullptr);
    EXPECT_GT(skin.find("glass")->indices.size(), 300u);
}

TEST_P(EveryCar, EveryPartIsClosedAndOutward) {
    const CarMeshes car = buildCarBody(loadCar(GetParam()));
    std::vector<std::pair<std::string, const MeshData*>> parts = {{"body", &car.body},
                                                                  {"interior", &car.interior},
                                                                  {"steering", &car.steeringWheel},
                                                                  {"tyre", &car.tyre},
                                                                  {"neon", &car.neon}};
    for (int i = 0; i < kRimStyles; ++i)
        parts.push_back({"rim " + std::to_string(i), &car.rims[i]});
    for (int i = 1; i < kRoofStyles; ++i)
        parts.push_back({"roof " + std::to_string(i), &car.roofs[i]});
    for (int i = 1; i < kSpoilerStyles; ++i)
        parts.push_back({"spoiler " + std::to_string(i), &car.spoilers[i]});
    for (int i = 0; i < kSkirtStyles; ++i)
        parts.push_back({"skirts " + std::to_string(i), &car.skirts[i]});
    for (const auto& [name, mesh] : parts) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(mesh->empty());
        EXPECT_EQ(testing::unmatchedEdges(*mesh), 0);
        EXPECT_GT(testing::signedVolume(*mesh), 0.0f);
        EXPECT_EQ(testing::triangleStats(*mesh).degenerate, 0);
    }
    EXPECT_TRUE(car.roofs[static_cast<int>(RoofStyle::None)].empty());
    EXPECT_TRUE(car.spoilers[static_cast<int>(SpoilerStyle::None)].empty());
    for (const char* slot :
         {"paint", "glass", "grille", "chrome", "trim", "lamp_front", "lamp_tail", "lamp_brake"})
        EXPECT_NE(car.body.find(slot), nullptr) << slot;
}

TEST_P(EveryCar, TyresSitUnderTheArchesAndTheCabinFitsInside) {
    const CarShape shape = loadCar(GetParam());
    const CarHull hull = buildCarHull(shape);
    const CarMeshes car = buildCarBody(shape);
    const CarWheels& w = shape.wheels;
    for (float z : {w.frontZ, w.rearZ}) {
        // Just over the arch the wing must reach out over the tyre's outer face, below the belt.
        const float coverY = 2.0f * w.radius + shape.archGap + 0.05f;
        EXPECT_LT(coverY, hull.sectionAt(z).belt) << "z " << z;
        EXPECT_GE(hull.sideX(z, coverY), w.halfTrack + 0.5f * w.width - 0.05f) << "z " << z;
    }
    EXPECT_LT(car.body.bounds.min.y, 0.6f);
    EXPECT_GE(car.body.bounds.min.y, 0.05f);
    const Bounds& inside = car.interior.bounds;
    const Bounds& body = car.body.bounds;
    EXPECT_GT(inside.min.x, body.min.x);
    EXPECT_LT(inside.max.x, body.max.x);
    EXPECT_LT(inside.max.y, hull.topY(shape.seat.z) - 0.02f);
    EXPECT_GT(inside.min.y, body.min.y + 0.02f) << "the cabin pokes through the floor";
    const vec3 hub = vec3(car.steeringPivot[3]);
    EXPECT_LT(hub.y + 0.2f, hull.topY(hub.z));
}

// From the driver's eye the car is solid all round: every way one looks meets the cabin or its
// glass, never the bare back of the skin, and through the windscreen the bonnet shows.
TEST_P(EveryCar, TheDriverSeesACabinAllRoundAndTheBonnetAhead) {
    const CarShape shape = loadCar(GetParam());
    const CarHull hull = buildCarHull(shape);
    const CarMeshes car = buildCarBody(shape);
    const std::vector<std::pair<std::string, const MeshData*>> parts = {
        {"body", &car.body}, {"interior", &car.interior}, {"cabin", &car.cabin}};
    const vec3 eye = shape.eye();
    EXPECT_LT(eye.y + 0.05f, hull.topY(eye.z) - 0.04f) << "the eye is in the headliner";
    int through = 0, glass = 0, lowerOpaque = 0, lower = 0;
    for (int i = 0; i < 24; ++i) {
        for (int k = 1; k < 12; ++k) {
            const float yaw = engine::kPi * 2.0f * static_cast<float>(i) / 24.0f;
            const float pitch = engine::kPi * (static_cast<float>(k) / 12.0f - 0.5f);
            const vec3 dir(std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw));
            const SeenSurface seen = firstSeen(parts, eye, dir);
            if (seen.part.empty() || seen.distance > 3.0f) ++through;
            if (seen.material == "glass_inner") ++glass;
            // Ahead and below the windscreen: the dash and the footwell, never the road.
            if (dir.z > 0.8f && dir.y < -0.45f) {
                ++lower;
                if (!seen.part.empty() && seen.material != "glass_inner") ++lowerOpaque;
            }
        }
    }
    EXPECT_EQ(through, 0) << "rays from the driver's eye that meet nothing drawn";
    EXPECT_GT(glass, 12) << "the driver sees out through the glass";
    EXPECT_GT(lower, 0);
    EXPECT_EQ(lowerOpaque, lower);

    // Looking ahead, a little to the passenger's side of the dials' hood, and sweeping down:
    // some rays pass through the windscreen and land on the bonnet or its lamps.
    int bonnetSeen = 0;
    for (float drop = 0.0f; drop < 0.6f; drop += 0.01f) {
        const vec3 dir = glm::normalize(vec3(-0.4f, -drop, shape.cabin.windscreenBase + 0.6f - eye.z));
        if (firstSeen(parts, eye, dir).material != "glass_inner") continue;
        const SeenSurface beyond = firstSeen(parts, eye, dir, "glass_inner");
        const float z = eye.z + dir.z * beyond.distance;
        if (beyond.part == "body" && z > shape.cabin.windscreenBase) ++bonnetSeen;
    }
    EXPECT_GE(bonnetSeen, 3) << "the bonnet hides under the scuttle";
}

// Spoilers stand on the skin, however far the top falls away across it: a lip touches the top all
// along its span, and the wings' uprights reach down to it on both sides.
TEST_P(EveryCar, SpoilersStandOnTheSkin) {
    const CarShape shape = loadCar(GetParam());
    const CarHull hull = buildCarHull(shape);
    const CarMeshes car = buildCarBody(shape);
    for (SpoilerStyle style : {SpoilerStyle::Lip, SpoilerStyle::Wing, SpoilerStyle::BigWing}) {
        SCOPED_TRACE(static_cast<int>(style));
        const MeshData& spoiler = car.spoilers[static_cast<int>(style)];
        // The least height above the skin of the spoiler's corners within 2.5 cm of x: the corners
        // of a piece's top lean a little off those of its bottom where it is rolled with the crown.
        auto lowest = [&](float x) {
            float least = 1.0f;
            for (const vec3& p : spoiler.positions)
                if (std::abs(p.x - x) < 0.025f) least = std::min(least, p.y - hull.upperY(p.z, p.x));
            return least;
        };
        int standing[2] = {0, 0};
        for (const vec3& corner : spoiler.positions) {
            const float above = lowest(corner.x);
            if (above < 0.005f) ++standing[corner.x < 0.0f ? 0 : 1];
            if (style == SpoilerStyle::Lip) {
                EXPECT_LT(above, 0.005f) << "the lip floats at x " << corner.x;
            }
        }
        EXPECT_GT(standing[0], 0) << "nothing stands on the left";
        EXPECT_GT(standing[1], 0) << "nothing stands on the right";
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, EveryCar, ::testing::ValuesIn(kCars));

TEST(CarSilhouettes, SixShapesReadDifferently) {
    struct Profile {
        std::string name;
        float heightToLength, widthToLength, cabinStart;  // cabinStart: windscreen base / length
    };
    std::vector<Profile> profiles;
    for (const char* name : kCars) {
        const CarShape shape = loadCar(name);
        const Bounds b = buildCarBody(shape).body.bounds;
        const vec3 size = b.size();
        profiles.push_back(
            {name, size.y / size.z, size.x / size.z, (shape.cabin.windscreenBase - b.min.z) / size.z});
    }
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        for (std::size_t j = i + 1; j < profiles.size(); ++j) {
            const Profile &a = profiles[i], &b = profiles[j];
            const float difference = std::abs(a.heightToLength - b.heightToLength) +
                                     std::abs(a.widthToLength - b.widthToLength) +
                                     std::abs(a.cabinStart - b.cabinStart);
            EXPECT_GT(difference, 0.04f) << a.name << " and " << b.name << " look alike";
        }
    }
    auto find = [&](const std::string& name) {
        return *std::find_if(profiles.begin(), profiles.end(),
                             [&](const Profile& p) { return p.name == name; });
    };
    for (const Profile& p : profiles) {
        if (p.name != "hypercar") {
            EXPECT_GT(p.heightToLength, find("hypercar").heightToLength) << p.name;
        }
        if (p.name != "rally") {
            EXPECT_LT(p.heightToLength, find("rally").heightToLength) << p.name;
        }
    }
    // Cab-forward hypercar, long-bonneted muscle car.
    EXPECT_GT(find("hypercar").cabinStart, 0.7f);
    EXPECT_LT(find("muscle").cabinStart, 0.62f);
}

}  // namespace
}  // namespace content
