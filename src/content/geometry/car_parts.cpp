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

/// Where the spoilers stand: on the boot lid or engine deck just ahead of the tail, or, on a
/// hatch whose rear window runs down to the tail, on the roof's trailing edge. `halfWidth` is
/// how far across the top they may reach.
struct SpoilerMount {
    float z, y, halfWidth;
    bool roof;
};

SpoilerMount spoilerMount(const CarShape& shape, const CarHull& hull) {
    const float tail = hull.z.front() + shape.tailRounding;
    const bool roof = shape.cabin.rearBase < tail + 0.1f;
    const float z = roof ? shape.cabin.roofRear + 0.03f : tail + 0.12f;
    // As far across as the top stays within a few centimetres of its crown.
    const float y = hull.topY(z), limit = hull.sectionAt(z).halfWidth - 0.06f;
    float x = 0.1f;
    while (x < limit && hull.upperY(z, x + 0.01f) > y - 0.08f)
        x += 0.01f;
    return {z, y, x, roof};
}

/// A strip across the top of the body at z in pieces, each sitting on the surface where it lies
/// and rolled with it, so that it follows the crown: half extents across, up and along, pitched
/// by `pitch` degrees and sunk `sink` metres into the skin.
void addAcrossTop(MeshBuilder& b, const CarHull& hull, const std::string& material, float z, const vec3& half,
                  float pitch, float sink, int pieces) {
    const float piece = half.x / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const float x = half.x * ((2.0f * static_cast<float>(i) + 1.0f) / static_cast<float>(pieces) - 1.0f);
        const float y = hull.upperY(z, x);
        const float slope = (hull.upperY(z, x + piece) - hull.upperY(z, x - piece)) / (2.0f * piece);
        const quat roll = glm::angleAxis(std::atan(slope), vec3(0, 0, 1));
        addBox(b, material, {x, y + half.y - sink, z}, {piece + 0.003f, half.y, half.z},
               roll * aboutX(pitch));
    }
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

namespace {

/// The skin's local frame at a point of the nose (front) or tail: x across the car, y up the
/// panel, z out of it, found from the surface a little either side.
struct SurfaceFrame {
    vec3 point;
    quat rotation;
};

SurfaceFrame frameOn(const CarHull& hull, bool front, float x, float y) {
    constexpr float kStep = 0.04f;
    auto at = [&](float px, float py) {
        return vec3(px, py, front ? hull.frontSurfaceZ(px, py) : hull.rearSurfaceZ(px, py));
    };
    const float side = front ? 1.0f : -1.0f;  // across runs so that x cross y points out
    const vec3 u = glm::normalize(at(x + side * kStep, y) - at(x - side * kStep, y));
    const vec3 up = at(x, y + kStep) - at(x, y - kStep);
    const vec3 n = glm::normalize(glm::cross(u, up));
    const vec3 v = glm::cross(n, u);
    return {at(x, y), glm::normalize(glm::quat_cast(glm::mat3(u, v, n)))};
}

/// A box lying on the nose or tail: half extents across, up and through the panel; its outer
/// face stands `lift` metres off the skin (sunk where negative), the rest buried in the body.
void addOnSurface(MeshBuilder& b, const std::string& material, const SurfaceFrame& f, vec2 offset,
                  const vec3& half, float lift) {
    const vec3 centre = f.point + f.rotation * vec3(offset.x, offset.y, lift - half.z);
    addBox(b, material, centre, half, f.rotation);
}

/// Head lamp: a dark bezel proud of the skin, the lens set into it with chrome reflectors.
/// Laid in strips across, each on the skin where it lies, so that on a round nose the lamp
/// wraps the curve instead of a flat box sinking into it at the ends.
void addHeadLamp(MeshBuilder& b, const CarHull& hull, float x, float y, float halfWidth) {
    constexpr int kStrips = 4;
    const float h = 0.055f, strip = halfWidth / kStrips;
    for (int i = 0; i < kStrips; ++i) {
        const float sx = x + halfWidth * (2.0f * (static_cast<float>(i) + 0.5f) / kStrips - 1.0f);
        const SurfaceFrame f = frameOn(hull, true, sx, y);
        const bool end = i == 0 || i == kStrips - 1;
        const float shift = i == 0 ? -0.005f : i == kStrips - 1 ? 0.005f : 0.0f;
        addOnSurface(b, "trim", f, {shift, 0}, {strip + (end ? 0.007f : 0.002f), h + 0.01f, 0.03f}, 0.006f);
        addOnSurface(b, "lamp_front", f, {0, 0}, {strip + 0.001f, h, 0.02f}, 0.011f);
        if (i == 1 || i == kStrips - 2)
            addOnSurface(b, "chrome", f, {0, -0.1f * h}, {0.7f * strip, 0.55f * h, 0.004f}, 0.013f);
    }
}

/// A strip across the nose or tail in pieces, each on the skin where it lies, so that it wraps
/// the curve: half extents across, up and through the panel, and lift as for addOnSurface.
void addWrapped(MeshBuilder& b, const CarHull& hull, bool front, const std::string& material, vec2 centre,
                const vec3& half, float lift, int pieces) {
    const float piece = half.x / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const float t = (2.0f * static_cast<float>(i) + 1.0f) / static_cast<float>(pieces) - 1.0f;
        addOnSurface(b, material, frameOn(hull, front, centre.x + half.x * t, centre.y), {0, 0},
                     {piece + 0.002f, half.y, half.z}, lift);
    }
}

/// Tail cluster: bezel, the outer tail lens, the inner brake lens and a small clear reverse lens;
/// `h` is the lenses' half height, metres.
void addTailCluster(MeshBuilder& b, const CarHull& hull, float x, float y, float halfWidth, float side,
                    float h = 0.05f) {
    const SurfaceFrame f = frameOn(hull, false, x, y);
    // Across the tail frame +x points to the car's left; `side` says which way is outboard.
    const float out = -side;
    addOnSurface(b, "trim", f, {0, 0}, {halfWidth + 0.012f, h + 0.01f, 0.03f}, 0.006f);
    addOnSurface(b, "lamp_tail", f, {out * 0.45f * halfWidth, 0}, {0.52f * halfWidth, h, 0.02f}, 0.011f);
    addOnSurface(b, "lamp_brake", f, {-out * 0.38f * halfWidth, 0.2f * h},
                 {0.42f * halfWidth, 0.75f * h, 0.02f}, 0.011f);
    addOnSurface(b, "chrome", f, {-out * 0.38f * halfWidth, -0.78f * h},
                 {0.42f * halfWidth, 0.18f * h, 0.02f}, 0.012f);
}

/// The tail below the lamps: a dark bumper line across it, a number plate in a recess, and on
/// some cars a diffuser with fins between the exhausts.
void addTailDetails(const CarShape& shape, MeshBuilder& b, const CarHull& hull, const CarSection& tail,
                    float lampY) {
    const float hw = tail.halfWidth;
    const float bumperY = tail.sill + 0.38f * (tail.belt - tail.sill);
    addWrapped(b, hull, false, "trim", {0.0f, bumperY}, {0.8f * hw, 0.013f, 0.03f}, 0.005f, 12);
    // Between tall lamps the plate sits up on the tailgate; otherwise just over the bumper line.
    const float plateY =
        shape.tailLamps == TailLamps::Tall ? lampY - 0.1f : std::min(bumperY + 0.085f, lampY - 0.13f);
    const SurfaceFrame plate = frameOn(hull, false, 0.0f, plateY);
    addOnSurface(b, "trim", plate, {0, 0}, {0.215f, 0.058f, 0.03f}, 0.004f);
    addOnSurface(b, "rim", plate, {0, 0}, {0.2f, 0.045f, 0.02f}, 0.007f);
    const float top = bumperY - 0.03f, bottom = tail.sill + 0.015f;
    const float mid = 0.5f * (top + bottom), half = 0.5f * (top - bottom);
    if (!shape.diffuser) {
        // A flat tail ends below the bumper line in a dark valance, so it stands square on the road.
        if (shape.tailPanel)
            addWrapped(b, hull, false, "trim", {0.0f, mid}, {0.86f * hw, half, 0.03f}, 0.004f, 12);
        return;
    }
    addWrapped(b, hull, false, "grille", {0.0f, mid}, {0.72f * hw, half, 0.04f}, 0.004f, 10);
    for (float t : {-0.3f, -0.15f, 0.0f, 0.15f, 0.3f})
        addOnSurface(b, "trim", frameOn(hull, false, t * hw, mid), {0, -0.2f * half},
                     {0.007f, 0.8f * half, 0.035f}, 0.02f);
}

/// Grille: a dark recess framed in chrome, crossed by slats and bars into a mesh.
void addGrille(MeshBuilder& b, const CarHull& hull, float y, float halfWidth, float halfHeight) {
    const SurfaceFrame f = frameOn(hull, true, 0.0f, y);
    addOnSurface(b, "grille", f, {0, 0}, {halfWidth, halfHeight, 0.04f}, 0.003f);
    const float t = 0.008f;  // frame half thickness
    for (float s : {-1.0f, 1.0f}) {
        addOnSurface(b, "chrome", f, {0, s * (halfHeight + t)}, {halfWidth + 2.5f * t, t, 0.012f}, 0.012f);
        addOnSurface(b, "chrome", f, {s * (halfWidth + t), 0}, {t, halfHeight, 0.012f}, 0.012f);
    }
    constexpr int kSlats = 4, kBars = 9;
    for (int i = 1; i <= kSlats; ++i) {
        const float sy = halfHeight * (2.0f * static_cast<float>(i) / (kSlats + 1) - 1.0f);
        addOnSurface(b, "trim", f, {0, sy}, {halfWidth, 0.004f, 0.01f}, 0.008f);
    }
    for (int i = 1; i <= kBars; ++i) {
        const float sx = halfWidth * (2.0f * static_cast<float>(i) / (kBars + 1) - 1.0f);
        addOnSurface(b, "trim", f, {sx, 0}, {0.003f, halfHeight, 0.01f}, 0.007f);
    }
}

/// Door mirror: an arm from the door, a body-coloured housing toed in and tapering to its
/// nose, and the glass set into a dark rim on its back.
void addMirror(MeshBuilder& b, const CarHull& hull, float z, float y, float side) {
    const float x = hull.sideX(z, y);
    const quat toe = glm::angleAxis(side * 8.0f * engine::kDegToRad, vec3(0, 1, 0));
    addBox(b, "trim", {side * (x + 0.035f), y - 0.01f, z - 0.01f}, {0.045f, 0.01f, 0.025f},
           glm::angleAxis(side * 12.0f * engine::kDegToRad, vec3(0, 0, 1)));
    const vec3 centre(side * (x + 0.12f), y + 0.012f, z);
    addBox(b, "paint", centre, {0.07f, 0.045f, 0.03f}, toe);
    addBox(b, "paint", centre + toe * vec3(0.0f, 0.0f, 0.035f), {0.06f, 0.036f, 0.012f}, toe);
    addBox(b, "paint", centre + toe * vec3(0.0f, 0.0f, 0.052f), {0.045f, 0.026f, 0.008f}, toe);
    addBox(b, "trim", centre + toe * vec3(0.0f, 0.0f, -0.031f), {0.066f, 0.041f, 0.003f}, toe);
    addBox(b, "chrome", centre + toe * vec3(0.0f, 0.0f, -0.033f), {0.058f, 0.034f, 0.003f}, toe);
}

/// Exhaust tip: a chrome tube with a rolled lip and a dark bore.
void addExhaustTip(MeshBuilder& b, const vec3& end, float radius) {
    const quat backwards = glm::angleAxis(0.5f * engine::kPi, vec3(0, 1, 0));  // +x to -z
    const float len = 0.2f, inner = 0.8f * radius;
    b.append(
        makeLathe(
            "chrome",
            {{-len, inner}, {-len, radius}, {-0.01f, radius * 1.08f}, {0.0f, radius * 1.02f}, {0.0f, inner}},
            20, true),
        placement(end, backwards));
    b.append(makeCylinder("trim", inner, 0.01f, 16), placement(end + vec3(0, 0, 0.05f), backwards));
}

}  // namespace

void addBodyFittings(const CarShape& shape, const CarHull& hull, MeshBuilder& b) {
    const float frontZ = hull.z.back(), rearZ = hull.z.front();
    const CarSection nose = hull.sectionAt(frontZ - shape.noseRounding - 0.05f);
    const CarSection tail = hull.sectionAt(rearZ + shape.tailRounding + 0.05f);
    const bool tall = shape.tailLamps == TailLamps::Tall;
    const float lampY = tall ? tail.belt : tail.belt - 0.08f;
    for (float side : {-1.0f, 1.0f}) {
        addHeadLamp(b, hull, side * 0.6f * nose.halfWidth, nose.belt - 0.08f, 0.25f * nose.halfWidth);
        if (tall)
            addTailCluster(b, hull, side * 0.78f * tail.halfWidth, lampY, 0.11f * tail.halfWidth, side,
                           0.13f);
        else
            addTailCluster(b, hull, side * 0.6f * tail.halfWidth, lampY, 0.25f * tail.halfWidth, side);
        // On the door just above the belt; where the greenhouse is still low there, half way up
        // it, so that the mirror stays on the flank and off the bonnet.
        const float mz = shape.cabin.windscreenBase - 0.1f;
        const CarSection at = hull.sectionAt(mz);
        addMirror(b, hull, mz, at.belt + std::min(0.1f, 0.5f * (at.top - at.belt)), side);
    }
    if (shape.tailLamps == TailLamps::Bar) {
        // The light bar joins the clusters' inner ends, in a dark channel of its own.
        const vec2 centre(0.0f, lampY + 0.015f);
        addWrapped(b, hull, false, "trim", centre, {0.36f * tail.halfWidth, 0.022f, 0.03f}, 0.006f, 8);
        addWrapped(b, hull, false, "lamp_tail", centre, {0.36f * tail.halfWidth, 0.011f, 0.02f}, 0.01f, 8);
    }
    addTailDetails(shape, b, hull, tail, lampY);
    const float gy = nose.sill + 0.4f * (nose.belt - nose.sill);
    addGrille(b, hull, gy, 0.3f * nose.halfWidth, 0.2f * (nose.belt - nose.sill));

    std::vector<float> pipes;
    const float hw = tail.halfWidth;
    if (shape.exhausts == 1) pipes = {0.45f * hw};
    if (shape.exhausts == 2) pipes = {-0.5f * hw, 0.5f * hw};
    if (shape.exhausts == 4) pipes = {-0.58f * hw, -0.4f * hw, 0.4f * hw, 0.58f * hw};
    const float py = tail.sill + shape.exhaustRadius + 0.03f;
    for (float x : pipes) {
        // The tip stands a few centimetres clear of the bumper.
        const float pz = hull.rearSurfaceZ(x, py + shape.exhaustRadius + 0.01f) - 0.04f;
        addExhaustTip(b, {x, py, pz}, shape.exhaustRadius);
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
    const SpoilerMount m = spoilerMount(shape, hull);
    const float hw = m.halfWidth;
    if (style == SpoilerStyle::Lip) {
        // A ducktail on the deck; on a hatch a roof spoiler that runs on over the rear window.
        const float chord = m.roof ? 0.11f : 0.07f;
        addAcrossTop(b, hull, "paint", m.z - (m.roof ? 0.06f : 0.03f), {0.96f * hw, 0.018f, chord},
                     m.roof ? -4.0f : -10.0f, 0.012f, 12);
    } else if (style == SpoilerStyle::Wing || style == SpoilerStyle::BigWing) {
        const bool big = style == SpoilerStyle::BigWing;
        const float height = big ? 0.38f : 0.22f, chord = big ? 0.17f : 0.13f;
        const float span = (big ? 1.0f : 0.88f) * (m.roof ? 1.0f : 1.15f);
        const float top = m.y + height;
        for (float side : {-1.0f, 1.0f}) {
            // Each upright stands on the skin below it, however far the top falls away there.
            const float x = side * 0.45f * hw, foot = hull.upperY(m.z, x) - 0.02f;
            addBox(b, "trim", {x, 0.5f * (foot + top), m.z}, {0.015f, 0.5f * (top - foot), 0.05f});
        }
        addBox(b, "paint", {0, top, m.z - 0.02f}, {span * hw, 0.014f, chord}, aboutX(-8.0f));
        if (big)
            for (float side : {-1.0f, 1.0f})
                addBox(b, "paint", {side * (span * hw + 0.01f), top, m.z - 0.02f},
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
