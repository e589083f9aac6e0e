#include "content/geometry/car_body.h"

#include "content/geometry/primitives.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace content {

namespace {

/// How far ring point j of ring `ring` lies outside the nearest wheel arch's edge, metres;
/// below zero it lies round the wheel, inside the arch, where the skin is drawn into the well
/// and a dark liner makes the arch read.
float archDistance(const CarShape& shape, const CarHull& hull, std::size_t ring, int j) {
    const int m = j <= CarHull::kHalf ? j : CarHull::kRingPoints - j;
    if (m > CarHull::kLowerSegments) return 1.0f;
    const CarWheels& w = shape.wheels;
    const vec2 p = hull.rings[ring][j % CarHull::kRingPoints];
    const float arch = w.radius + shape.archGap + 0.002f;
    float out = 1.0f;
    for (float wheelZ : {w.frontZ, w.rearZ})
        out = std::min(out, glm::length(vec2(hull.z[ring] - wheelZ, p.y - w.radius)) - arch);
    return out;
}

bool insideArch(const CarShape& shape, const CarHull& hull, std::size_t ring, int j) {
    return archDistance(shape, hull, ring, j) < 0.0f;
}

/// Whether skin quad j between rings `ring` and `ring` + 1 lies wholly inside an arch.
bool inWheelWell(const CarShape& shape, const CarHull& hull, std::size_t ring, int j) {
    return insideArch(shape, hull, ring, j) && insideArch(shape, hull, ring, j + 1) &&
           insideArch(shape, hull, ring + 1, j) && insideArch(shape, hull, ring + 1, j + 1);
}

}  // namespace

const char* skinMaterial(const CarShape& shape, const CarHull& hull, std::size_t ring, int j) {
    // Mirror the left side onto the right: quad (j, j+1) on the left is (m, m+1) on the right.
    const int m = j < CarHull::kHalf ? j : CarHull::kRingPoints - 1 - j;
    constexpr int kSideEnd = CarHull::kLowerSegments + CarHull::kUpperSegments / 2;
    const float z = 0.5f * (hull.z[ring] + hull.z[ring + 1]);
    if (m < CarHull::kLowerSegments + 1) return inWheelWell(shape, hull, ring, j) ? "trim" : "paint";
    const CarSection& s = hull.sections[ring];
    const CarCabin& c = shape.cabin;
    // Bonnet, boot or deck: the windscreen and rear window run down almost to it, so the driver
    // sees the bonnet over the dash. The front side windows taper into the A-pillars; behind
    // the B-pillar a window needs some height to be worth opening.
    if (s.top - s.belt < 0.06f) return "paint";
    if (m < kSideEnd) {
        if (z < c.bPillar && s.top - s.belt < 0.2f) return "paint";
        const bool open = z > c.rearBase + 0.12f && z < c.windscreenBase - 0.04f;
        return open && std::abs(z - c.bPillar) > 0.05f ? "glass" : "paint";
    }
    if (m == kSideEnd) return "paint";  // the pillar and roof rail
    if (z > c.roofFront + 0.02f && z < c.windscreenBase - 0.02f) return "glass";
    if (z > c.rearBase + 0.02f && z < c.roofRear - 0.02f) return "glass";
    return "paint";
}

namespace {

bool glassAt(const CarShape& shape, const CarHull& hull, std::size_t ring, int j) {
    if (ring >= hull.rings.size() - 1) return false;  // past the ends: the caps are paint
    return std::string_view(
               skinMaterial(shape, hull, ring, (j + CarHull::kRingPoints) % CarHull::kRingPoints)) == "glass";
}

/// A skin quad of paint, or of liner where it lies inside an arch. Across the arch's edge the
/// quad is split along the diagonal that best parts the corners inside from those outside, and
/// each half takes the side its corners lean to, so that the liner's outline runs smoothly round
/// the wheel rather than in steps of whole quads.
template <typename Index>
void addPaintQuad(const CarShape& shape, const CarHull& hull, MeshBuilder& b, std::size_t r, int j,
                  const Index& at) {
    const std::array<std::uint32_t, 4> v{at(r, j), at(r, j + 1), at(r + 1, j + 1), at(r + 1, j)};
    const std::array<float, 4> d{archDistance(shape, hull, r, j), archDistance(shape, hull, r, j + 1),
                                 archDistance(shape, hull, r + 1, j + 1),
                                 archDistance(shape, hull, r + 1, j)};
    const int inside = (d[0] < 0.0f) + (d[1] < 0.0f) + (d[2] < 0.0f) + (d[3] < 0.0f);
    if (inside == 0 || inside == 4) {
        b.material(inside == 4 ? "trim" : "paint");
        b.quad(v[0], v[1], v[2], v[3]);
        return;
    }
    // Halves across diagonal 0-2 are (0, 1, 2) and (0, 2, 3); across 1-3, (1, 2, 3) and (1, 3, 0).
    auto lean = [&](int a, int c, int e) { return d[a] + d[c] + d[e]; };
    const bool first = std::abs(lean(0, 1, 2) - lean(0, 2, 3)) >= std::abs(lean(1, 2, 3) - lean(1, 3, 0));
    const int k = first ? 0 : 1;
    for (const std::array<int, 3>& t :
         {std::array<int, 3>{k, k + 1, k + 2}, std::array<int, 3>{k, k + 2, (k + 3) % 4}}) {
        b.material(lean(t[0], t[1], t[2]) < 0.0f ? "trim" : "paint");
        b.triangle(v[t[0]], v[t[1]], v[t[2]]);
    }
}

}  // namespace

MeshData buildCarSkin(const CarShape& shape, const CarHull& hull) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material("paint");
    b.material("glass");
    b.material("trim");
    const float length = shape.length();
    const std::size_t rings = hull.rings.size();
    for (std::size_t r = 0; r < rings; ++r) {
        for (int j = 0; j < CarHull::kRingPoints; ++j) {
            const vec2 p = hull.rings[r][j];
            // uv: u around the ring, v along the car, both in metres / length for decals.
            b.vertex({p.x, p.y, hull.z[r]}, vec3(0, 1, 0),
                     {static_cast<float>(j) / CarHull::kRingPoints, (hull.z[r] - hull.z.front()) / length});
        }
    }
    auto at = [](std::size_t r, int j) {
        return static_cast<std::uint32_t>(r * CarHull::kRingPoints + (j % CarHull::kRingPoints));
    };
    // The glass lies in its own vertices, sunk into the skin; a rubber-black reveal joins the
    // opening's edge to the pane, so the skin stays one closed surface.
    std::vector<std::uint32_t> sunk(rings * CarHull::kRingPoints, 0);
    auto pane = [&](std::size_t r, int j) {
        const std::uint32_t skin = at(r, j);
        if (glassInset(j % CarHull::kRingPoints) == 0.0f) return skin;
        if (sunk[skin] == 0) {
            const vec2 uv = mesh.uvs[skin];
            sunk[skin] = b.vertex(hull.inside(r, j, glassInset(j % CarHull::kRingPoints)), vec3(0, 1, 0), uv);
        }
        return sunk[skin];
    };
    for (std::size_t r = 0; r + 1 < rings; ++r) {
        for (int j = 0; j < CarHull::kRingPoints; ++j) {
            if (!glassAt(shape, hull, r, j)) {
                addPaintQuad(shape, hull, b, r, j, at);
                continue;
            }
            b.material("glass");
            b.quad(pane(r, j), pane(r, j + 1), pane(r + 1, j + 1), pane(r + 1, j));
            if (glassInset(j) == 0.0f) continue;
            // The quad's edges in its winding, each with the quad across it.
            const std::array<std::pair<std::size_t, int>, 4> corner{
                {{r, j}, {r, j + 1}, {r + 1, j + 1}, {r + 1, j}}};
            const std::array<std::pair<long, int>, 4> across{
                {{long(r) - 1, j}, {long(r), j + 1}, {long(r) + 1, j}, {long(r), j - 1}}};
            b.material("trim");
            for (int e = 0; e < 4; ++e) {
                const auto [nr, nj] = across[e];
                if (nr >= 0 && glassAt(shape, hull, static_cast<std::size_t>(nr), nj)) continue;
                const auto [ur, uj] = corner[e];
                const auto [vr, vj] = corner[(e + 1) % 4];
                b.quad(at(ur, uj), at(vr, vj), pane(vr, vj), pane(ur, uj));
            }
        }
    }
    // Caps close the small rings left at the nose and tail.
    b.material("paint");
    for (bool front : {false, true}) {
        const std::size_t r = front ? rings - 1 : 0;
        vec2 centre(0);
        for (const vec2& p : hull.rings[r])
            centre += p;
        centre /= static_cast<float>(CarHull::kRingPoints);
        const std::uint32_t c =
            b.vertex({0.0f, centre.y, hull.z[r]}, vec3(0, 0, front ? 1 : -1), {0.5f, front ? 1.0f : 0.0f});
        for (int j = 0; j < CarHull::kRingPoints; ++j) {
            if (front)
                b.triangle(c, at(r, j), at(r, j + 1));
            else
                b.triangle(c, at(r, j + 1), at(r, j));
        }
    }
    computeCreasedNormals(mesh, 55.0f);
    computeTangents(mesh);
    return mesh;
}

CarMeshes buildCarBody(const CarShape& shape) {
    const CarHull hull = buildCarHull(shape);
    CarMeshes car;
    car.body = buildCarSkin(shape, hull);
    MeshBuilder body(car.body);
    addBodyFittings(shape, hull, body);
    car.body.tangents.resize(car.body.positions.size(), vec4(1, 0, 0, 1));

    car.interior = buildInterior(shape, hull);
    car.cabin = buildCabin(shape, hull);
    car.steeringWheel = buildSteeringWheel();
    car.dialNeedle = buildDialNeedle();
    car.dialPivots = dialPivots(shape, hull);
    car.steeringPivot =
        placement(shape.steering, glm::angleAxis(-shape.steeringTilt * engine::kDegToRad, vec3(1, 0, 0)));
    car.tyre = buildTyre(shape.wheels);
    for (int i = 0; i < kRimStyles; ++i)
        car.rims[i] = buildRim(shape.wheels, static_cast<RimStyle>(i));
    const CarWheels& w = shape.wheels;
    car.wheelCentres = {vec3(-w.halfTrack, w.radius, w.frontZ), vec3(w.halfTrack, w.radius, w.frontZ),
                        vec3(-w.halfTrack, w.radius, w.rearZ), vec3(w.halfTrack, w.radius, w.rearZ)};
    for (int i = 0; i < kRoofStyles; ++i)
        car.roofs[i] = buildRoof(shape, hull, static_cast<RoofStyle>(i));
    for (int i = 0; i < kSpoilerStyles; ++i)
        car.spoilers[i] = buildSpoiler(shape, hull, static_cast<SpoilerStyle>(i));
    for (int i = 0; i < kSkirtStyles; ++i)
        car.skirts[i] = buildSkirts(shape, hull, static_cast<SkirtStyle>(i));
    car.neon = buildNeon(shape, hull);
    return car;
}

}  // namespace content
