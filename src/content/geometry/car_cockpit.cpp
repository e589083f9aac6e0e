#include "content/geometry/car_body.h"
#include "content/geometry/primitives.h"

#include <array>
#include <string_view>

namespace content {
namespace {

constexpr float kLining = 0.035f;  // skin to the face of the trim panels, metres

/// Depth of the lining at ring point j: thin beside a flush pane, so that the step from the
/// lining out to the glass does not hide the bonnet from the driver.
float liningInset(int j) {
    return glassInset(j % CarHull::kRingPoints) == 0.0f ? 0.012f : kLining;
}
constexpr float kPaneThickness = 0.006f;  // metres

quat aboutX(float degrees) {
    return glm::angleAxis(degrees * engine::kDegToRad, vec3(1, 0, 0));
}

/// Adds a triangle wound so that it faces along `facing`.
void facingTriangle(MeshBuilder& b, std::uint32_t p, std::uint32_t q, std::uint32_t r, const vec3& facing) {
    const auto& at = b.mesh().positions;
    if (glm::dot(glm::cross(at[q] - at[p], at[r] - at[p]), facing) >= 0.0f)
        b.triangle(p, q, r);
    else
        b.triangle(p, r, q);
}

/// A closed prism: the outline (z, y), convex, swept across the car from x0 to x1.
MeshData makePrism(const std::string& material, const std::vector<vec2>& outline, float x0, float x1) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material(material);
    vec2 centre(0);
    for (const vec2& p : outline)
        centre += p;
    centre /= static_cast<float>(outline.size());
    const float midX = 0.5f * (x0 + x1);
    std::vector<std::uint32_t> left, right;
    for (const vec2& p : outline) {
        left.push_back(b.vertex({x0, p.y, p.x}));
        right.push_back(b.vertex({x1, p.y, p.x}));
    }
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        const vec2 mid = 0.5f * (outline[i] + outline[k]) - centre;
        const vec3 out(0.0f, mid.y, mid.x);
        facingTriangle(b, left[i], right[i], right[k], out);
        facingTriangle(b, left[i], right[k], left[k], out);
    }
    const std::uint32_t cl = b.vertex({x0, centre.y, centre.x}), cr = b.vertex({x1, centre.y, centre.x});
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        facingTriangle(b, cl, left[i], left[k], vec3(x0 - midX, 0, 0));
        facingTriangle(b, cr, right[i], right[k], vec3(x1 - midX, 0, 0));
    }
    computeCreasedNormals(mesh, 40.0f);
    return mesh;
}

/// Rings the cabin lining spans: from behind the seats to the bulkhead under the windscreen,
/// and every ring with glass, so that no window looks into the bare inside of the skin.
std::pair<std::size_t, std::size_t> cabinRings(const CarShape& shape, const CarHull& hull) {
    std::size_t first = hull.nearestRing(std::min(shape.cabin.rearBase, shape.seat.z - 0.6f) - 0.25f);
    std::size_t last = hull.nearestRing(shape.cabin.windscreenBase + 0.1f);
    for (std::size_t r = 0; r + 1 < hull.rings.size(); ++r)
        for (int j = 0; j < CarHull::kRingPoints; ++j)
            if (std::string_view(skinMaterial(shape, hull, r, j)) == "glass") {
                first = std::min(first, r);
                last = std::max(last, r + 1);
            }
    return {std::max<std::size_t>(first, 1), std::min(last, hull.rings.size() - 2)};
}

/// Slot of the lining behind skin quad j: carpet and door panels below, dark pillars framing
/// the view and a pale headliner.
const char* liningMaterial(const CarHull& hull, std::size_t ring, int j) {
    const int m = j < CarHull::kHalf ? j : CarHull::kRingPoints - 1 - j;
    constexpr int kBelt = CarHull::kLowerSegments;
    constexpr int kRail = CarHull::kLowerSegments + CarHull::kUpperSegments / 2;
    if (m <= kBelt) return "interior";
    const CarSection& s = hull.sections[ring];
    if (s.top - s.belt < 0.2f || m == kRail) return "interior";
    return m < kRail ? "interior" : "headliner";
}

bool glassQuad(const CarShape& shape, const CarHull& hull, std::size_t first, std::size_t last, long ring,
               int j) {
    if (ring < static_cast<long>(first) || ring >= static_cast<long>(last)) return false;
    const int wrapped = (j + CarHull::kRingPoints) % CarHull::kRingPoints;
    return std::string_view(skinMaterial(shape, hull, static_cast<std::size_t>(ring), wrapped)) == "glass";
}

void addBulkhead(MeshBuilder& b, const CarHull& hull, std::size_t ring, const vec3& facing,
                 const std::vector<std::uint32_t>& outline) {
    vec3 centre(0);
    for (int j = 0; j < CarHull::kRingPoints; ++j)
        centre += hull.inside(ring, j, liningInset(j));
    centre /= static_cast<float>(CarHull::kRingPoints);
    const std::uint32_t c = b.vertex(centre);
    for (int j = 0; j < CarHull::kRingPoints; ++j)
        facingTriangle(b, c, outline[j], outline[(j + 1) % CarHull::kRingPoints], facing);
}

/// A seat: cushion and backrest with side bolsters, reclined, and a headrest.
void addSeat(MeshBuilder& b, const vec3& hip) {
    const quat recline = aboutX(-14.0f);
    const std::string m = "upholstery";
    addBox(b, m, hip + vec3(0, 0.04f, 0.08f), {0.16f, 0.05f, 0.24f});
    addBox(b, m, hip + vec3(0, 0.3f, -0.17f), {0.16f, 0.26f, 0.05f}, recline);
    for (float side : {-1.0f, 1.0f}) {
        addBox(b, m, hip + vec3(side * 0.19f, 0.08f, 0.06f), {0.04f, 0.07f, 0.24f});
        addBox(b, m, hip + vec3(side * 0.19f, 0.3f, -0.15f), {0.045f, 0.22f, 0.08f}, recline);
    }
    addBox(b, m, hip + vec3(0, 0.62f, -0.25f), {0.11f, 0.07f, 0.04f}, recline);
}

/// Rotation whose +z is `facing` and whose +y stays as near up as it can.
quat panelFrame(const vec3& facing) {
    const vec3 n = glm::normalize(facing);
    const vec3 r = glm::normalize(glm::cross(vec3(0, 1, 0), n));
    const vec3 u = glm::cross(n, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, n)));
}

constexpr float kDialRadius = 0.056f;  // metres
constexpr float kDialSweep = 260.0f;   // degrees from the lowest mark to the highest

/// A round dial facing along the frame's +z: dark face, chrome bezel and glowing marks over
/// kDialSweep degrees. Its needle is a part of its own, which the car turns.
void addDial(MeshBuilder& b, const vec3& centre, const quat& frame, float radius) {
    const quat alongZ = frame * glm::angleAxis(-0.5f * engine::kPi, vec3(0, 1, 0));  // +x to +z
    const vec3 n = frame * vec3(0, 0, 1);
    b.append(makeCylinder("trim", radius, 0.01f, 28), placement(centre - n * 0.01f, alongZ));
    b.append(makeTorus("chrome", radius + 0.003f, 0.0035f, 28, 6), placement(centre, frame));
    constexpr int kMarks = 11;
    constexpr float kSweep = kDialSweep;
    for (int i = 0; i < kMarks; ++i) {
        const float a = (0.5f * kSweep - kSweep * static_cast<float>(i) / (kMarks - 1)) * engine::kDegToRad;
        const quat turn = frame * glm::angleAxis(a, vec3(0, 0, 1));
        const bool major = i % 2 == 0;
        const float len = major ? 0.2f * radius : 0.11f * radius;
        addBox(b, "gauge", centre + turn * vec3(0, radius * 0.86f - len, 0.002f),
               {major ? 0.0035f : 0.0022f, len, 0.0015f}, turn);
    }
    // An arc of light under the marks reads as the dial's backlight at a glance.
    for (int i = 0; i < 26; ++i) {
        const float a = (0.5f * kSweep - kSweep * (static_cast<float>(i) + 0.5f) / 26.0f) * engine::kDegToRad;
        const quat turn = frame * glm::angleAxis(a, vec3(0, 0, 1));
        addBox(b, "gauge", centre + turn * vec3(0, radius * 0.93f, 0.001f),
               {radius * 0.12f, 0.0016f, 0.0012f}, turn);
    }
    b.append(makeCylinder("chrome", 0.12f * radius, 0.008f, 12), placement(centre, alongZ));
}

/// Height and depth of the dashboard, from the windscreen's base back toward the driver.
struct Dash {
    float front, rear;  // z, metres
    float top;          // y of the top surface, just under the windscreen's lower edge
    float rearTop;      // y of the top's rear edge, no higher than the doors' sills
    float halfWidth;    // out to the door panels
    float floor;        // y of the carpet
};

Dash dashOf(const CarShape& shape, const CarHull& hull) {
    Dash d;
    d.front = shape.cabin.windscreenBase + 0.04f;
    d.rear = shape.steering.z + 0.14f;
    d.top = hull.sectionAt(shape.cabin.windscreenBase).belt - 0.015f;
    d.rearTop = std::min(d.top, hull.sectionAt(d.rear).belt - 0.015f);
    float side = 1e9f;
    for (float z : {d.rear, 0.5f * (d.rear + d.front)})
        for (float y : {d.top - 0.3f, d.top - 0.15f, d.top})
            side = std::min(side, hull.sideX(z, y));
    d.halfWidth = side - kLining - 0.01f;
    d.floor = hull.sectionAt(shape.seat.z).sill + kLining - 0.005f;
    return d;
}

/// The instrument panel: where the eye looks through the top half of the wheel, never below the
/// dash, facing the driver; two dials side by side, the rev counter on the left.
struct DialPanel {
    vec3 centre;
    quat frame;  // +z toward the driver's eye

    std::array<vec3, 2> dialCentres() const {
        const vec3 across = frame * vec3(1, 0, 0);
        const vec3 face = frame * vec3(0, 0, 0.008f);
        return {centre + across * 0.075f + face, centre - across * 0.075f + face};
    }
};

DialPanel dialPanel(const CarShape& shape, const Dash& d) {
    const vec3 eye = shape.eye();
    const vec3 aim = glm::normalize(shape.steering + vec3(0, 0.1f, 0) - eye);
    const float panelZ = shape.steering.z + 0.2f;
    vec3 panel = eye + aim * ((panelZ - eye.z) / aim.z);
    panel.y = std::max(panel.y, d.rearTop + 0.06f);
    return {panel, panelFrame(eye - panel)};
}

/// The dashboard across the car, a hood over the driver's dials, the dials, a centre stack
/// and the console running back between the seats.
void addDashboard(MeshBuilder& b, const CarShape& shape, const Dash& d) {
    const float t = d.rearTop;
    b.append(makePrism("interior",
                       {{d.front, d.top - 0.012f},
                        {d.rear + 0.06f, t},
                        {d.rear, t - 0.035f},
                        {d.rear, t - 0.19f},
                        {d.rear + 0.12f, t - 0.33f},
                        {d.front, std::min(d.top - 0.33f, t - 0.2f)}},
                       -d.halfWidth, d.halfWidth));
    // A trim strip along the dash's face splits the upper and lower halves.
    b.append(makePrism("trim",
                       {{d.rear + 0.01f, t - 0.1f},
                        {d.rear - 0.006f, t - 0.1f},
                        {d.rear - 0.006f, t - 0.125f},
                        {d.rear + 0.01f, t - 0.125f}},
                       -d.halfWidth + 0.02f, d.halfWidth - 0.02f));

    const DialPanel dials = dialPanel(shape, d);
    const vec3 panel = dials.centre;
    const quat frame = dials.frame;
    const vec3 up = frame * vec3(0, 1, 0), back = frame * vec3(0, 0, -1);
    const float housingBottom = t - 0.03f, housingTop = panel.y + 0.075f;
    addBox(b, "interior", vec3(panel.x, 0.5f * (housingBottom + housingTop), panel.z) + back * 0.055f,
           {0.175f, 0.5f * (housingTop - housingBottom), 0.05f}, frame);
    addBox(b, "interior", panel + up * 0.078f + back * 0.015f, {0.18f, 0.012f, 0.075f},
           frame * glm::angleAxis(-6.0f * engine::kDegToRad, vec3(1, 0, 0)));
    addBox(b, "trim", panel - back * 0.001f, {0.165f, 0.068f, 0.004f}, frame);
    for (const vec3& centre : dials.dialCentres())
        addDial(b, centre, frame, kDialRadius);

    // Centre stack under the dash and the console between the seats, with the gear lever.
    const float floor = d.floor;
    const float stackRear = d.rear + 0.02f;
    b.append(makePrism("interior",
                       {{d.front - 0.1f, t - 0.3f},
                        {stackRear, t - 0.3f},
                        {stackRear + 0.12f, floor},
                        {d.front - 0.1f, floor}},
                       -0.11f, 0.11f));
    const float consoleRear = shape.seat.z - 0.15f;
    const float consoleTop = shape.seat.y + 0.16f;
    b.append(makePrism("interior",
                       {{stackRear + 0.1f, consoleTop},
                        {consoleRear, consoleTop},
                        {consoleRear, floor},
                        {stackRear + 0.12f, floor}},
                       -0.09f, 0.09f));
    const float leverZ = std::clamp(shape.seat.z + 0.35f, consoleRear + 0.1f, stackRear);
    b.append(makeCylinder("chrome", 0.009f, 0.13f, 10),
             placement({0, consoleTop - 0.01f, leverZ}, glm::angleAxis(0.5f * engine::kPi, vec3(0, 0, 1))));
    addBox(b, "trim", {0, consoleTop + 0.13f, leverZ}, {0.022f, 0.025f, 0.022f});
}

}  // namespace

MeshData buildCabin(const CarShape& shape, const CarHull& hull) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const auto [first, last] = cabinRings(shape, hull);
    constexpr int N = CarHull::kRingPoints;
    const std::size_t rings = last - first + 1;
    // Two layers of vertices per ring point: the trim panels' face and the glass's inner face.
    std::vector<std::uint32_t> lining(rings * N), pane(rings * N, 0);
    for (std::size_t r = first; r <= last; ++r)
        for (int j = 0; j < N; ++j)
            lining[(r - first) * N + j] = b.vertex(hull.inside(r, j, liningInset(j)));
    auto liningAt = [&](std::size_t r, int j) { return lining[(r - first) * N + j % N]; };
    auto paneAt = [&](std::size_t r, int j) {
        std::uint32_t& v = pane[(r - first) * N + j % N];
        if (v == 0) v = b.vertex(hull.inside(r, j, glassInset(j % CarHull::kRingPoints) + kPaneThickness));
        return v;
    };
    for (std::size_t r = first; r < last; ++r) {
        for (int j = 0; j < N; ++j) {
            // The skin quad's winding reversed: these faces look into the car.
            if (!glassQuad(shape, hull, first, last, long(r), j)) {
                b.material(liningMaterial(hull, r, j));
                b.quad(liningAt(r + 1, j), liningAt(r + 1, j + 1), liningAt(r, j + 1), liningAt(r, j));
                continue;
            }
            b.material("glass_inner");
            b.quad(paneAt(r + 1, j), paneAt(r + 1, j + 1), paneAt(r, j + 1), paneAt(r, j));
            // Round the opening, a reveal steps from the panels out to the glass.
            const std::array<std::pair<std::size_t, int>, 4> corner{
                {{r, j}, {r, j + 1}, {r + 1, j + 1}, {r + 1, j}}};
            const std::array<std::pair<long, int>, 4> across{
                {{long(r) - 1, j}, {long(r), j + 1}, {long(r) + 1, j}, {long(r), j - 1}}};
            b.material("trim");
            for (int e = 0; e < 4; ++e) {
                if (glassQuad(shape, hull, first, last, across[e].first, across[e].second)) continue;
                const auto [ur, uj] = corner[e];
                const auto [vr, vj] = corner[(e + 1) % 4];
                b.quad(paneAt(ur, uj), paneAt(vr, vj), liningAt(vr, vj), liningAt(ur, uj));
            }
        }
    }
    // Bulkheads close the cabin behind the seats and under the windscreen.
    b.material("interior");
    std::vector<std::uint32_t> rear(N), front(N);
    for (int j = 0; j < N; ++j) {
        rear[j] = liningAt(first, j);
        front[j] = liningAt(last, j);
    }
    addBulkhead(b, hull, first, vec3(0, 0, 1), rear);
    addBulkhead(b, hull, last, vec3(0, 0, -1), front);
    computeCreasedNormals(mesh, 50.0f);
    computeBounds(mesh);
    return mesh;
}

MeshData buildInterior(const CarShape& shape, const CarHull& hull) {
    MeshData mesh;
    MeshBuilder b(mesh);
    for (float side : {-1.0f, 1.0f})
        addSeat(b, {side * shape.seat.x, shape.seat.y, shape.seat.z});
    const Dash dash = dashOf(shape, hull);
    addDashboard(b, shape, dash);
    // Door pulls along the panels, level with the driver's elbow.
    for (float side : {-1.0f, 1.0f}) {
        const float z = shape.seat.z + 0.3f, y = shape.seat.y + 0.33f;
        const float x = hull.sideX(z, y) - kLining - 0.025f;
        addBox(b, "interior", {side * x, y, z}, {0.025f, 0.02f, 0.2f});
    }
    return mesh;
}

std::array<glm::mat4, 2> dialPivots(const CarShape& shape, const CarHull& hull) {
    const DialPanel panel = dialPanel(shape, dashOf(shape, hull));
    const std::array<vec3, 2> centres = panel.dialCentres();
    return {placement(centres[0], panel.frame), placement(centres[1], panel.frame)};
}

float dialNeedleAngle(float reading) {
    return 0.5f * kDialSweep - kDialSweep * std::clamp(reading, 0.0f, 1.0f);
}

MeshData buildDialNeedle() {
    MeshData mesh;
    MeshBuilder b(mesh);
    addBox(b, "needle", vec3(0, 0.36f * kDialRadius, 0.005f), {0.0028f, 0.52f * kDialRadius, 0.0015f});
    computeBounds(mesh);
    return mesh;
}

MeshData buildSteeringWheel() {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.append(makeTorus("rubber", 0.18f, 0.021f, 40, 10));
    const quat alongZ = glm::angleAxis(-0.5f * engine::kPi, vec3(0, 1, 0));  // +x to +z
    b.append(makeCylinder("interior", 0.05f, 0.05f, 20), placement({0, 0, -0.02f}, alongZ));
    b.append(makeCylinder("chrome", 0.018f, 0.006f, 12), placement({0, 0, -0.026f}, alongZ));
    b.append(makeCylinder("interior", 0.025f, 0.3f, 12), placement({0, 0, 0.02f}, alongZ));
    for (float angle : {0.0f, 180.0f, 270.0f}) {  // the upper half stays open onto the dials
        const quat turn = glm::angleAxis(angle * engine::kDegToRad, vec3(0, 0, 1));
        addBox(b, "interior", turn * vec3(0.11f, 0, 0), {0.075f, 0.018f, 0.01f}, turn);
    }
    // A marker at the top of the rim shows how far the wheel is turned.
    addBox(b, "paint", {0, 0.18f, -0.004f}, {0.009f, 0.013f, 0.0215f});
    return mesh;
}

}  // namespace content
