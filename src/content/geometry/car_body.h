#pragma once

#include <array>

#include "content/geometry/car_hull.h"
#include "content/geometry/car_shape.h"
#include "content/geometry/mesh_data.h"

namespace content {

enum class RimStyle { FiveSpoke, Mesh, Dish, TriSpoke };
enum class RoofStyle { None, Scoop, Rack };
enum class SpoilerStyle { None, Lip, Wing, BigWing };
enum class SkirtStyle { Stock, Sport, Wide };

inline constexpr int kRimStyles = 4;
inline constexpr int kRoofStyles = 3;
inline constexpr int kSpoilerStyles = 4;
inline constexpr int kSkirtStyles = 3;

/// Every mesh of one car, in car space (metres; origin on the ground under the middle of the
/// body, +z forward) unless noted. The choosable parts are indexed by their style enums.
struct CarMeshes {
    /// Closed skin and fixed parts: paint, glass, grille, trim, chrome, lamp_front, lamp_tail,
    /// lamp_brake.
    MeshData body;
    /// Seats, dashboard with lit dials, console: closed parts in interior, upholstery, trim,
    /// chrome, gauge and needle.
    MeshData interior;
    /// The cabin seen from inside: the skin's inner face (door panels, pillars, headliner,
    /// floor), bulkheads and the inner face of the glass. One-sided, facing into the car, so it
    /// never shows from outside; interior, headliner, trim and glass_inner.
    MeshData cabin;
    /// Local space: hub at the origin, rim in the xy plane, turning about local +z (which
    /// points from the driver into the dashboard). steeringPivot places it in the car.
    MeshData steeringWheel;
    glm::mat4 steeringPivot{1.0f};
    /// Local space: pivot at the origin, pointing up +y at a reading of one half, turning about
    /// local +z (toward the driver). dialPivots places the rev counter's [0] and the
    /// speedometer's [1] needle in the car; dialNeedleAngle turns a reading into degrees.
    MeshData dialNeedle;
    std::array<glm::mat4, 2> dialPivots{};
    /// Local space: centre at the origin, axle along x, outer face towards +x (a right-hand
    /// wheel; turn it half round y for the left side). Tyre is rubber; rims are rim + chrome.
    MeshData tyre;
    std::array<MeshData, kRimStyles> rims;
    std::array<vec3, 4> wheelCentres{};             // front left, front right, rear left, rear right
    std::array<MeshData, kRoofStyles> roofs;        // None is empty
    std::array<MeshData, kSpoilerStyles> spoilers;  // None is empty
    std::array<MeshData, kSkirtStyles> skirts;
    /// Glowing strips under the sills: neon.
    MeshData neon;
};

CarMeshes buildCarBody(const CarShape& shape);

/// Metres the glass at ring point j sits inside the skin's surface: side windows sunk in
/// their frames; the windscreen and rear window flush, since the driver looks along them and
/// a frame's lip would hide the bonnet.
inline float glassInset(int j) {
    constexpr int kSideEnd = CarHull::kLowerSegments + CarHull::kUpperSegments / 2;
    const int m = j <= CarHull::kHalf ? j : CarHull::kRingPoints - j;
    return m > kSideEnd ? 0.0f : 0.014f;
}

/// Which slot skin quad j between rings `ring` and `ring` + 1 belongs to: glass where the
/// greenhouse is open between the pillars, paint elsewhere.
const char* skinMaterial(const CarShape& shape, const CarHull& hull, std::size_t ring, int j);

/// The closed skin alone (paint and glass), exposed for tests and for the dent code.
MeshData buildCarSkin(const CarShape& shape, const CarHull& hull);

// Parts, each placed on the hull; defined in car_parts.cpp and car_cockpit.cpp.
MeshData buildTyre(const CarWheels& wheels);
MeshData buildRim(const CarWheels& wheels, RimStyle style);
MeshData buildRoof(const CarShape& shape, const CarHull& hull, RoofStyle style);
MeshData buildSpoiler(const CarShape& shape, const CarHull& hull, SpoilerStyle style);
MeshData buildSkirts(const CarShape& shape, const CarHull& hull, SkirtStyle style);
MeshData buildNeon(const CarShape& shape, const CarHull& hull);
void addBodyFittings(const CarShape& shape, const CarHull& hull, MeshBuilder& body);
MeshData buildInterior(const CarShape& shape, const CarHull& hull);
MeshData buildCabin(const CarShape& shape, const CarHull& hull);
MeshData buildSteeringWheel();
MeshData buildDialNeedle();
std::array<glm::mat4, 2> dialPivots(const CarShape& shape, const CarHull& hull);
/// Degrees about the dial's axis for a reading from 0 (lowest mark) to 1 (highest), clamped.
float dialNeedleAngle(float reading);

}  // namespace content
