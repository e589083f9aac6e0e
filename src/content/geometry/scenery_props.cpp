#include "content/geometry/scenery_library.h"
#include "content/geometry/scenery_shapes.h"

namespace content {

using namespace scenery;

MeshData makeCone() {
    MeshData mesh;
    MeshBuilder b(mesh);
    const Colour orange = Colour::hex(0xf06018);
    box(b, "paint", {0, 0.02f, 0}, {0.2f, 0.02f, 0.2f}, Colour::hex(0x1e1e1e));
    latheUp(b, "paint", {{0, 0}, {0, 0.15f}, {0.22f, 0.11f}, {0.22f, 0}}, 12, {0, 0.04f, 0}, orange);
    latheUp(b, "paint", {{0, 0}, {0, 0.11f}, {0.1f, 0.09f}, {0.1f, 0}}, 12, {0, 0.26f, 0},
            Colour::hex(0xf4f4f4));  // reflective collar
    latheUp(b, "paint", {{0, 0}, {0, 0.09f}, {0.38f, 0.03f}, {0.4f, 0}}, 12, {0, 0.36f, 0}, orange);
    return finish(std::move(mesh), 40.0f);
}

MeshData makeCrate() {
    MeshData mesh;
    MeshBuilder b(mesh);
    constexpr float h = 0.45f;
    box(b, "wood", {0, h, 0}, vec3(h - 0.02f), Colour::hex(0xb58a52));
    // Frame battens on every edge, a shade darker.
    const Colour batten = Colour::hex(0x8a6236);
    for (float u : {-1.0f, 1.0f})
        for (float v : {-1.0f, 1.0f}) {
            box(b, "wood", {u * (h - 0.04f), h, v * (h - 0.04f)}, {0.05f, h, 0.05f}, batten);
            box(b, "wood", {0, h + u * (h - 0.04f), v * (h - 0.04f)}, {h, 0.05f, 0.05f}, batten);
            box(b, "wood", {u * (h - 0.04f), h + v * (h - 0.04f), 0}, {0.05f, 0.05f, h}, batten);
        }
    return finish(std::move(mesh));
}

MeshData makeBarrel() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Bulged oil drum with two rolling hoops.
    latheUp(b, "paint",
            {{0, 0}, {0, 0.28f}, {0.05f, 0.29f}, {0.44f, 0.3f}, {0.83f, 0.29f}, {0.88f, 0.28f}, {0.88f, 0}},
            16, vec3(0), Colour::hex(0x2a5d9c));
    for (float y : {0.3f, 0.58f})
        column(b, "metal", 0.31f, 0.035f, {0, y, 0}, Colour::hex(0x1f4677), 16);
    return finish(std::move(mesh), 30.0f);
}

MeshData makeFence() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // One 4 m section along x: three posts and two rails.
    const Colour wood = Colour::hex(0x9a7650);
    for (float x : {-2.0f, 0.0f, 2.0f})
        box(b, "wood", {x, 0.6f, 0}, {0.07f, 0.6f, 0.07f}, Colour::hex(0x7d5c3c));
    for (float y : {0.45f, 0.95f})
        box(b, "wood", {0, y, 0.09f}, {2.05f, 0.07f, 0.025f}, wood);
    return finish(std::move(mesh));
}

MeshData makeLampPost() {
    MeshData mesh;
    MeshBuilder b(mesh);
    const Colour grey = Colour::hex(0x5d6166);
    latheUp(b, "metal", {{0, 0}, {0, 0.14f}, {0.5f, 0.1f}, {8.0f, 0.07f}, {8.0f, 0}}, 8, vec3(0), grey);
    // Arm reaching out over the road (+z), the lamp head under its end.
    box(b, "metal", {0, 7.9f, 1.1f}, {0.05f, 0.05f, 1.1f}, grey);
    box(b, "metal", {0, 7.85f, 2.3f}, {0.22f, 0.1f, 0.4f}, grey);
    box(b, "lamp", {0, 7.73f, 2.3f}, {0.18f, 0.02f, 0.34f}, Colour::hex(0xfff0c8));
    return finish(std::move(mesh));
}

MeshData makeBoat() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Hull lofted from U sections along z, the bow closing to a stem; waterline at y = 0.
    b.material("paint");
    const Colour hull = Colour::hex(0xf0ede4);
    const float zs[] = {-3.6f, -2.0f, 0.0f, 2.0f, 3.2f, 4.0f};
    const float halfWidth[] = {1.2f, 1.35f, 1.4f, 1.2f, 0.7f, 0.05f};
    constexpr int kAcross = 5;  // deck left, chine left, keel, chine right, deck right
    std::vector<std::uint32_t> rows;
    for (int i = 0; i < 6; ++i) {
        const float w = halfWidth[i], keel = -0.6f + 0.1f * (zs[i] > 2.0f ? zs[i] - 2.0f : 0.0f);
        const vec3 section[kAcross] = {{-w, 0.8f, zs[i]},
                                       {-0.8f * w, -0.3f, zs[i]},
                                       {0, keel, zs[i]},
                                       {0.8f * w, -0.3f, zs[i]},
                                       {w, 0.8f, zs[i]}};
        rows.push_back(b.nextIndex());
        for (const vec3& p : section)
            b.vertex(p, vec3(0, 1, 0), {0, 0}, hull);
    }
    for (int i = 0; i + 1 < 6; ++i)
        for (int k = 0; k + 1 < kAcross; ++k)
            b.quad(rows[i] + k, rows[i] + k + 1, rows[i + 1] + k + 1, rows[i + 1] + k);
    // Deck over the top, transom at the stern, a sliver of stem at the bow.
    for (int i = 0; i + 1 < 6; ++i)
        b.quad(rows[i] + kAcross - 1, rows[i], rows[i + 1], rows[i + 1] + kAcross - 1);
    for (int k = 1; k + 1 < kAcross; ++k) {
        b.triangle(rows[0], rows[0] + k + 1, rows[0] + k);
        b.triangle(rows[5], rows[5] + k, rows[5] + k + 1);
    }
    MeshData& m = b.mesh();
    for (std::size_t i = 0; i < 5 * 6; ++i)
        m.colours[i] = m.positions[i].y < 0.15f ? Colour::hex(0x1d4f7a) : hull;
    // Wheelhouse and a short mast.
    box(b, "paint", {0, 1.5f, -0.8f}, {0.9f, 0.7f, 1.1f}, Colour::hex(0xf7f5ef));
    box(b, "glass", {0, 1.75f, 0.32f}, {0.8f, 0.3f, 0.03f}, Colour::hex(0x35505f));
    box(b, "paint", {0, 2.25f, -0.8f}, {1.0f, 0.06f, 1.2f}, Colour::hex(0xc8312b));
    column(b, "metal", 0.05f, 3.0f, {0, 2.3f, -0.3f}, Colour::hex(0xb8b8b8), 6);
    return finish(std::move(mesh), 30.0f);
}

MeshData makeFlagPole() {
    MeshData mesh;
    MeshBuilder b(mesh);
    box(b, "concrete", {0, 0.15f, 0}, {0.3f, 0.15f, 0.3f}, Colour::hex(0xa0a09a));
    latheUp(b, "metal", {{0, 0}, {0, 0.07f}, {8.0f, 0.04f}, {8.1f, 0.06f}, {8.2f, 0}}, 8, {0, 0.3f, 0},
            Colour::hex(0xd8d8d8));
    return finish(std::move(mesh));
}

MeshData makeFlag() {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material("cloth");
    // A 2.2 x 1.4 m sheet hanging from its hoist at the origin, along +x; a grid so it can
    // ripple, faced both ways.
    constexpr int kColumns = 6, kRows = 3;
    const Colour colours[] = {Colour::hex(0xd8262b), Colour::hex(0xf4f4f4), Colour::hex(0x2456a6)};
    for (int face = 0; face < 2; ++face) {
        const std::uint32_t first = b.nextIndex();
        const vec3 n(0, 0, face == 0 ? 1.0f : -1.0f);
        for (int r = 0; r <= kRows; ++r)
            for (int c = 0; c <= kColumns; ++c) {
                const float u = static_cast<float>(c) / kColumns, v = static_cast<float>(r) / kRows;
                b.vertex({2.2f * u, -1.4f * v, 0.002f * n.z}, n, {u, v},
                         colours[std::min(2, c * 3 / kColumns)]);
            }
        auto at = [&](int r, int c) { return first + static_cast<std::uint32_t>(r * (kColumns + 1) + c); };
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (face == 0)
                    b.quad(at(r + 1, c), at(r + 1, c + 1), at(r, c + 1), at(r, c));
                else
                    b.quad(at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c));
            }
    }
    computeBounds(mesh);
    return mesh;
}

MeshData makeTyreStack() {
    MeshData mesh;
    MeshBuilder b(mesh);
    const quat flat = glm::angleAxis(0.5f * engine::kPi, vec3(1, 0, 0));
    for (int i = 0; i < 4; ++i)
        addTinted(b, makeTorus("rubber", 0.3f, 0.13f, 14, 6), placement({0, 0.13f + 0.25f * i, 0}, flat),
                  i == 3 ? Colour::hex(0xd8262b) : Colour::hex(0x1a1a1a));
    computeBounds(mesh);
    return mesh;
}

MeshData makeSnowPole() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Marker pole in orange and black bands so the road edge shows above the drifts.
    for (int i = 0; i < 6; ++i)
        column(b, "paint", 0.04f, 0.45f, {0, 0.45f * i, 0}, Colour::hex(i % 2 == 0 ? 0xf06a10 : 0x1a1a1a), 6);
    box(b, "lamp", {0, 2.75f, 0.05f}, {0.05f, 0.08f, 0.01f}, Colour::hex(0xfff2d0));  // reflector
    return finish(std::move(mesh));
}

MeshData makeFloodlight() {
    MeshData mesh;
    MeshBuilder b(mesh);
    const Colour grey = Colour::hex(0x6a6e74);
    // A tapering mast with a frame of lamps at the top, tilted down toward the road (+z).
    latheUp(b, "metal", {{0, 0}, {0, 0.32f}, {0.6f, 0.24f}, {16.0f, 0.13f}, {16.0f, 0}}, 8, vec3(0), grey);
    const quat tilt = glm::angleAxis(25.0f * engine::kDegToRad, vec3(1, 0, 0));
    box(b, "metal", {0, 16.6f, 0.35f}, {1.5f, 0.75f, 0.12f}, grey, tilt);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            const vec3 lens =
                vec3(-1.1f + 0.73f * float(column), 16.95f - 0.7f * float(row), 0.5f - 0.16f * float(row));
            box(b, "lamp", lens, {0.3f, 0.26f, 0.05f}, Colour::hex(0xfff6e0), tilt);
        }
    return finish(std::move(mesh));
}

MeshData makeFlare() {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material("flare");
    // A soft round glow in the x-y plane facing +z, brightest in the middle and clear at the
    // rim; two long thin streaks cross it as a lens would draw them.
    constexpr int kSegments = 24;
    const auto glow = [&](float radiusX, float radiusY, float alpha) {
        const std::uint32_t centre =
            b.vertex(vec3(0), vec3(0, 0, 1), vec2(0.5f), Colour(1, 0.92f, 0.78f, alpha));
        for (int i = 0; i < kSegments; ++i) {
            const float a = 2.0f * engine::kPi * float(i) / float(kSegments);
            b.vertex(vec3(radiusX * std::cos(a), radiusY * std::sin(a), 0), vec3(0, 0, 1), vec2(0.5f),
                     Colour(1, 0.8f, 0.55f, 0));
        }
        for (int i = 0; i < kSegments; ++i)
            b.triangle(centre, centre + 1 + static_cast<std::uint32_t>(i),
                       centre + 1 + static_cast<std::uint32_t>((i + 1) % kSegments));
    };
    glow(1.0f, 1.0f, 0.9f);
    glow(3.2f, 0.07f, 0.6f);
    glow(0.07f, 1.8f, 0.35f);
    computeBounds(mesh);
    return mesh;
}

MeshData makeWalker() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // A dock hand in a high-visibility jacket and a hard hat, facing +z, 1.8 m tall.
    const Colour trousers = Colour::hex(0x2c3440), jacket = Colour::hex(0xf2a516),
                 skin = Colour::hex(0xc8946e);
    for (float x : {-0.11f, 0.11f}) {
        box(b, "cloth", {x, 0.43f, 0}, {0.085f, 0.43f, 0.1f}, trousers);
        box(b, "paint", {x, 0.05f, 0.04f}, {0.09f, 0.05f, 0.14f}, Colour::hex(0x1b1b1b));  // boots
    }
    box(b, "cloth", {0, 1.17f, 0}, {0.22f, 0.31f, 0.13f}, jacket);
    box(b, "paint", {0, 1.1f, 0.135f}, {0.22f, 0.03f, 0.005f}, Colour::hex(0xe8ecef));  // reflective band
    for (float x : {-0.28f, 0.28f})
        box(b, "cloth", {x, 1.15f, 0}, {0.06f, 0.3f, 0.07f}, jacket);
    box(b, "paint", {0, 1.55f, 0}, {0.09f, 0.07f, 0.09f}, skin);
    box(b, "paint", {0, 1.69f, 0}, {0.12f, 0.08f, 0.12f}, Colour::hex(0xf4f4f4));  // hard hat
    return finish(std::move(mesh));
}

MeshData makeSmokePot() {
    MeshData mesh;
    MeshBuilder b(mesh);
    column(b, "paint", 0.11f, 0.3f, vec3(0), Colour::hex(0xc0392b), 12);
    column(b, "metal", 0.06f, 0.05f, {0, 0.3f, 0}, Colour::hex(0x3a3d42), 8);
    return finish(std::move(mesh));
}

}  // namespace content
