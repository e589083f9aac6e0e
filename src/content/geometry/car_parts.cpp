#include "content/geometry/car_body.h"
#include "content/geometry/primitives.h"

namespace content {
namespace {

const quat kIdentity(1, 0, 0, 0);

quat aboutX(float degrees) {
    return glm::angleAxis(degrees * engine::kDegToRad, vec3(1, 0, 0));
}

/// The rim families differ only by this table.
struct RimDesign {
    int spokes;
    float spokeWidth;  // fraction of the tyre radius
    float dish;        // how far the face sits inside the outer edge, metres
    bool solidFace;
};
constexpr RimDesign kRimDesigns[kRimStyles] = {
    {5, 0.16f, 0.02f, false},   // five spoke
    {12, 0.05f, 0.01f, false},  // mesh
    {0, 0.0f, 0.035f, true},    // dish
    {3, 0.28f, 0.015f, false},  // tri spoke
};

/// Height the rear deck reaches, and where the spoilers sit.
vec2 deckPoint(const CarShape& shape, const CarHull& hull) {
    const float z = hull.z.front() + shape.tailRounding + 0.12f;
    return {z, hull.topY(z)};
}

}  // namespace

MeshData buildTyre(const CarWheels& w) {
    const float h = 0.5f * w.width, r = w.radius;
    // Cross-section run round once: outer tread along +x, then back along the bead seat.
    const std::vector<vec2> profile = {
        {-h, 0.64f * r}, {-h, 0.86f * r}, {-h + 0.015f, 0.95f * r}, {-0.8f * h, 0.99f * r},
        {-0.55f * h, r}, {0.55f * h, r},  {0.8f * h, 0.99f * r},    {h - 0.015f, 0.95f * r},
        {h, 0.86f * r},  {h, 0.64f * r},
    };
    return makeLathe("rubber", profile, 40, true);
}

MeshData buildRim(const CarWheels& w, RimStyle style) {
    const RimDesign& d = kRimDesigns[static_cast<int>(style)];
    const float h = 0.5f * w.width, r = w.radius;
    const float outer = 0.65f * r, inner = 0.58f * r, hub = 0.12f * r;
    MeshData mesh;
    MeshBuilder b(mesh);
    b.append(makeLathe("rim",
                       {{-0.9f * h, inner}, {-0.9f * h, outer}, {0.9f * h, outer + 0.01f}, {0.9f * h, inner}},
                       32, true));
    const float face = 0.8f * h - d.dish;
    b.append(makeCylinder("rim", hub + 0.02f, 0.05f, 20), placement({face - 0.035f, 0, 0}));
    b.append(makeCylinder("chrome", 0.45f * hub, 0.025f, 16), placement({face, 0, 0}));
    if (d.solidFace) {
        b.append(makeCylinder("rim", inner + 0.002f, 0.02f, 32), placement({face - 0.03f, 0, 0}));
    }
    const float length = 0.5f * (inner - hub) + 0.01f;
    for (int i = 0; i < d.spokes; ++i) {
        const quat turn = aboutX(360.0f * static_cast<float>(i) / static_cast<float>(d.spokes));
        const vec3 centre = turn * vec3(face - 0.01f, 0.5f * (inner + hub), 0);
        addBox(b, "rim", centre, {0.012f, length, 0.5f * d.spokeWidth * r}, turn);
    }
    for (int i = 0; i < 5; ++i) {  // wheel nuts
        const quat turn = aboutX(72.0f * static_cast<float>(i) + 36.0f);
        b.append(makeCylinder("chrome", 0.012f, 0.02f, 8),
                 placement(turn * vec3(face + 0.005f, 0.75f * hub + 0.02f, 0)));
    }
    return mesh;
}

void addBodyFittings(const CarShape& shape, const CarHull& hull, MeshBuilder& b) {
    const float frontZ = hull.z.back(), rearZ = hull.z.front();
    const CarSection nose = hull.sectionAt(frontZ - shape.noseRounding - 0.05f);
    const CarSection tail = hull.sectionAt(rearZ + shape.tailRounding + 0.05f);
    for (float side : {-1.0f, 1.0f}) {
        const float lx = side * 0.62f * nose.halfWidth, ly = nose.belt - 0.07f;
        const float lz = hull.frontSurfaceZ(lx, ly);
        addBox(b, "lamp_front", {lx, ly, lz - 0.03f}, {0.14f * nose.halfWidth, 0.04f, 0.05f});

        const float tx = side * 0.66f * tail.halfWidth, ty = tail.belt - 0.08f;
        addBox(b, "lamp_tail", {tx, ty, hull.rearSurfaceZ(tx, ty) + 0.025f},
               {0.12f * tail.halfWidth, 0.04f, 0.05f});
        const float bx = side * 0.42f * tail.halfWidth;
        addBox(b, "lamp_brake", {bx, ty, hull.rearSurfaceZ(bx, ty) + 0.025f},
               {0.09f * tail.halfWidth, 0.035f, 0.05f});

        // Door mirror: stalk, housing in body colour, glass facing back.
        const float mz = shape.cabin.windscreenBase - 0.1f;
        const CarSection at = hull.sectionAt(mz);
        const float my = at.belt + 0.1f;
        const float mx = hull.sideX(mz, my);
        addBox(b, "trim", {side * (mx + 0.03f), my, mz}, {0.05f, 0.012f, 0.02f});
        addBox(b, "paint", {side * (mx + 0.11f), my, mz}, {0.065f, 0.045f, 0.045f});
        addBox(b, "chrome", {side * (mx + 0.11f), my, mz - 0.047f}, {0.055f, 0.036f, 0.004f});
    }
    const float gy = nose.sill + 0.4f * (nose.belt - nose.sill);
    const float gh = 0.22f * (nose.belt - nose.sill);
    const float gz = hull.frontSurfaceZ(0.0f, gy);
    addBox(b, "grille", {0, gy, gz - 0.025f}, {0.3f * nose.halfWidth, gh, 0.04f});
    addBox(b, "chrome", {0, gy + gh + 0.012f, hull.frontSurfaceZ(0.0f, gy + gh + 0.012f) - 0.02f},
           {0.32f * nose.halfWidth, 0.01f, 0.03f});

    std::vector<float> pipes;
    const float hw = tail.halfWidth;
    if (shape.exhausts == 1) pipes = {0.45f * hw};
    if (shape.exhausts == 2) pipes = {-0.5f * hw, 0.5f * hw};
    if (shape.exhausts == 4) pipes = {-0.58f * hw, -0.4f * hw, 0.4f * hw, 0.58f * hw};
    const quat backwards = glm::angleAxis(0.5f * engine::kPi, vec3(0, 1, 0));  // +x to -z
    const float py = tail.sill + shape.exhaustRadius + 0.03f;
    for (float x : pipes) {
        const float pz = hull.rearSurfaceZ(x, py + shape.exhaustRadius + 0.01f) + 0.1f;
        b.append(makeCylinder("chrome", shape.exhaustRadius, 0.18f, 16), placement({x, py, pz}, backwards));
    }
}

MeshData buildRoof(const CarShape& shape, const CarHull& hull, RoofStyle style) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const CarCabin& c = shape.cabin;
    const float mid = 0.5f * (c.roofFront + c.roofRear);
    const float roofLength = c.roofFront - c.roofRear;
    const CarSection s = hull.sectionAt(mid);
    if (style == RoofStyle::Scoop) {
        const float z = c.roofFront - 0.25f * roofLength;
        const float y = hull.topY(z);
        addBox(b, "paint", {0, y + 0.05f, z}, {0.18f, 0.06f, 0.22f}, aboutX(-4.0f));
        addBox(b, "trim", {0, y + 0.055f, z + 0.215f}, {0.15f, 0.04f, 0.01f}, aboutX(-4.0f));
    } else if (style == RoofStyle::Rack) {
        const float half = 0.5f * roofLength - 0.08f;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * 0.75f * s.topHalfWidth;
            addBox(b, "trim", {x, hull.topY(mid) + 0.07f, mid}, {0.02f, 0.015f, half});
            for (float end : {-1.0f, 1.0f}) {
                const float z = mid + end * (half - 0.05f);
                addBox(b, "trim", {x, hull.topY(z) + 0.03f, z}, {0.02f, 0.03f, 0.03f});
            }
        }
        for (int i = 0; i < 3; ++i) {
            const float z = mid + (static_cast<float>(i) - 1.0f) * (0.7f * half);
            addBox(b, "chrome", {0, hull.topY(mid) + 0.09f, z}, {0.8f * s.topHalfWidth, 0.012f, 0.015f});
        }
    }
    return mesh;
}

MeshData buildSpoiler(const CarShape& shape, const CarHull& hull, SpoilerStyle style) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const vec2 deck = deckPoint(shape, hull);
    const float hw = hull.sectionAt(deck.x).halfWidth;
    if (style == SpoilerStyle::Lip) {
        addBox(b, "paint", {0, deck.y + 0.02f, deck.x - 0.03f}, {0.85f * hw, 0.018f, 0.07f}, aboutX(-10.0f));
    } else if (style == SpoilerStyle::Wing || style == SpoilerStyle::BigWing) {
        const bool big = style == SpoilerStyle::BigWing;
        const float height = big ? 0.38f : 0.22f, chord = big ? 0.17f : 0.13f, span = big ? 1.0f : 0.88f;
        for (float side : {-1.0f, 1.0f})
            addBox(b, "trim", {side * 0.45f * hw, deck.y + 0.5f * height, deck.x},
                   {0.015f, 0.5f * height, 0.05f});
        addBox(b, "paint", {0, deck.y + height, deck.x - 0.02f}, {span * hw, 0.014f, chord}, aboutX(-8.0f));
        if (big)
            for (float side : {-1.0f, 1.0f})
                addBox(b, "paint", {side * (hw + 0.01f), deck.y + height, deck.x - 0.02f},
                       {0.008f, 0.08f, chord + 0.02f});
    }
    return mesh;
}

MeshData buildSkirts(const CarShape& shape, const CarHull& hull, SkirtStyle style) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const CarWheels& w = shape.wheels;
    const float from = w.rearZ + w.radius + shape.archGap + 0.06f;
    const float to = w.frontZ - w.radius - shape.archGap - 0.06f;
    const float mid = 0.5f * (from + to), half = 0.5f * (to - from);
    const CarSection s = hull.sectionAt(mid);
    const float depth = style == SkirtStyle::Stock ? 0.03f : 0.06f;
    const float x = hull.sideX(mid, s.sill + depth);
    for (float side : {-1.0f, 1.0f}) {
        addBox(b, "trim", {side * (x - 0.005f), s.sill + 0.02f, mid},
               {style == SkirtStyle::Stock ? 0.012f : 0.03f, depth, half});
        if (style != SkirtStyle::Wide) continue;
        // Wide body: flares stepped round each arch, stopping short of its ends, which would
        // hang below the sill.
        for (float wheelZ : {w.frontZ, w.rearZ}) {
            for (int i = 1; i <= 5; ++i) {
                const float a = engine::kPi * static_cast<float>(i) / 6.0f;
                const float r = w.radius + shape.archGap + 0.03f;
                const vec3 centre(side * (w.halfTrack + 0.5f * w.width - 0.01f), w.radius + r * std::sin(a),
                                  wheelZ + r * std::cos(a));
                const quat tilt = aboutX(90.0f - a * engine::kRadToDeg);
                addBox(b, "paint", centre, {0.04f, 0.03f, 0.075f}, tilt);
            }
        }
    }
    if (style != SkirtStyle::Stock) {
        const CarSection nose = hull.sectionAt(hull.z.back() - shape.noseRounding - 0.05f);
        const float z = hull.frontSurfaceZ(0.0f, nose.sill + 0.03f);
        addBox(b, "trim", {0, nose.sill + 0.01f, z - 0.03f}, {0.85f * nose.halfWidth, 0.012f, 0.09f});
    }
    return mesh;
}

MeshData buildNeon(const CarShape& shape, const CarHull& hull) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const CarWheels& w = shape.wheels;
    const float mid = 0.5f * (w.frontZ + w.rearZ);
    const CarSection s = hull.sectionAt(mid);
    const float half = 0.5f * (w.frontZ - w.rearZ) - w.radius - 0.1f;
    for (float side : {-1.0f, 1.0f})
        addBox(b, "neon", {side * (w.halfTrack - 0.5f * w.width - 0.08f), s.sill - 0.012f, mid},
               {0.012f, 0.008f, std::max(half, 0.1f)});
    for (float end : {w.frontZ + w.radius + 0.1f, w.rearZ - w.radius - 0.1f})
        addBox(b, "neon", {0, hull.sectionAt(end).sill - 0.012f, end}, {0.5f * w.halfTrack, 0.008f, 0.012f});
    return mesh;
}

}  // namespace content
