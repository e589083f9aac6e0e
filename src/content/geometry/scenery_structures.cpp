#include "content/geometry/scenery_library.h"
#include "content/geometry/scenery_shapes.h"

namespace content {

using namespace scenery;

MeshData makeLighthouse() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Tapering tower in red and white bands, 20 m to the gallery.
    constexpr int kBands = 5;
    for (int i = 0; i < kBands; ++i) {
        const float y0 = 20.0f * i / kBands, y1 = 20.0f * (i + 1) / kBands;
        const float r0 = 3.0f - 0.05f * y0, r1 = 3.0f - 0.05f * y1;
        latheUp(b, "paint", {{0, 0}, {0, r0}, {y1 - y0, r1}, {y1 - y0, 0}}, 16, {0, y0, 0},
                Colour::hex(i % 2 == 0 ? 0xf3f1ea : 0xc8312b));
    }
    column(b, "metal", 2.9f, 0.4f, {0, 20.0f, 0}, Colour::hex(0x2b2b2e), 16);   // gallery deck
    column(b, "metal", 2.85f, 0.9f, {0, 20.4f, 0}, Colour::hex(0x3a3a3e), 16);  // railing
    column(b, "glass", 1.6f, 2.4f, {0, 20.4f, 0}, Colour::hex(0xfff2c0), 12);   // lantern room
    latheUp(b, "paint", {{0, 0}, {0, 1.9f}, {0.3f, 1.9f}, {1.6f, 0.5f}, {2.1f, 0}}, 12, {0, 22.8f, 0},
            Colour::hex(0xc8312b));
    // Keeper's house at the foot.
    box(b, "concrete", {0, 1.6f, -6.0f}, {3.5f, 1.6f, 2.8f}, Colour::hex(0xe9e4d8));
    const quat pitch = glm::angleAxis(0.62f, vec3(1, 0, 0));
    box(b, "paint", {0, 3.6f, -7.1f}, {3.8f, 0.15f, 1.9f}, Colour::hex(0x4b5660), pitch);
    box(b, "paint", {0, 3.6f, -4.9f}, {3.8f, 0.15f, 1.9f}, Colour::hex(0x4b5660), glm::inverse(pitch));
    box(b, "wood", {0, 1.1f, -3.15f}, {0.5f, 1.1f, 0.08f}, Colour::hex(0x2f4b6b));
    return finish(std::move(mesh));
}

MeshData makeLighthouseLamp() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Two lenses back to back on a turret; the part turns about its origin.
    column(b, "metal", 0.35f, 1.6f, {0, 0, 0}, Colour::hex(0x303034), 8);
    box(b, "lamp", {0, 1.0f, 0.55f}, {0.45f, 0.45f, 0.2f}, Colour::hex(0xfff4c8));
    box(b, "lamp", {0, 1.0f, -0.55f}, {0.45f, 0.45f, 0.2f}, Colour::hex(0xfff4c8));
    return finish(std::move(mesh));
}

MeshData makeTurbineTower() {
    MeshData mesh;
    MeshBuilder b(mesh);
    latheUp(b, "paint", {{0, 0}, {0, 2.2f}, {1.0f, 2.0f}, {47.0f, 1.1f}, {47.0f, 0}}, 16, vec3(0),
            Colour::hex(0xeef0f0));
    // Nacelle: a rounded box over the top, the hub at its front.
    box(b, "paint", {0, 48.0f, -0.6f}, {1.3f, 1.3f, 3.0f}, Colour::hex(0xe6e8e8));
    box(b, "paint", {0, 47.2f, -0.6f}, {1.1f, 0.5f, 2.6f}, Colour::hex(0xd2d5d6));
    return finish(std::move(mesh));
}

MeshData makeTurbineRotor() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Spinner nose along +z, then three blades in the x-y plane, 22 m long.
    const quat xToZ = glm::angleAxis(-0.5f * engine::kPi, vec3(0, 1, 0));
    addTinted(b, makeLathe("paint", {{-0.6f, 0}, {-0.6f, 1.0f}, {0.4f, 0.9f}, {1.4f, 0}}, 14),
              placement(vec3(0), xToZ), Colour::hex(0xf2f4f4));
    for (int i = 0; i < 3; ++i) {
        const quat around = glm::angleAxis(2.0f * engine::kPi * i / 3.0f, vec3(0, 0, 1));
        // Root, belly and tip: three tapering boxes twisted a little along the span.
        const float spans[][3] = {{3.5f, 0.65f, 0.35f}, {11.0f, 0.55f, 0.2f}, {19.5f, 0.3f, 0.1f}};
        for (int k = 0; k < 3; ++k) {
            const quat twist = glm::angleAxis(0.15f * (k + 1), vec3(0, 1, 0));
            const float half = k == 0 ? 2.5f : k == 1 ? 5.0f : 3.5f;
            box(b, "paint", around * vec3(0, spans[k][0], 0), {spans[k][1], half, spans[k][2]},
                Colour::hex(0xf2f4f4), around * twist);
        }
    }
    return finish(std::move(mesh));
}

MeshData makeCrane() {
    MeshData mesh;
    MeshBuilder b(mesh);
    const Colour yellow = Colour::hex(0xe8b320);
    // Lattice mast: four corner posts with rungs every 3 m, on a concrete footing.
    box(b, "concrete", {0, 0.5f, 0}, {3.0f, 0.5f, 3.0f}, Colour::hex(0x9a9a96));
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            box(b, "metal", {x * 1.0f, 17.5f, z * 1.0f}, {0.12f, 16.5f, 0.12f}, yellow);
    for (float y = 2.0f; y < 34.0f; y += 3.0f) {
        box(b, "metal", {0, y, 1.0f}, {1.0f, 0.07f, 0.07f}, yellow);
        box(b, "metal", {0, y, -1.0f}, {1.0f, 0.07f, 0.07f}, yellow);
        box(b, "metal", {1.0f, y, 0}, {0.07f, 0.07f, 1.0f}, yellow);
        box(b, "metal", {-1.0f, y, 0}, {0.07f, 0.07f, 1.0f}, yellow);
    }
    return finish(std::move(mesh));
}

MeshData makeCraneJib() {
    MeshData mesh;
    MeshBuilder b(mesh);
    const Colour yellow = Colour::hex(0xe8b320);
    // Slewing top: cab, jib 36 m forward, counter-jib with its weights, and the top mast.
    box(b, "metal", {0, 0.6f, 0}, {1.3f, 0.6f, 1.3f}, yellow);
    box(b, "glass", {1.5f, 0.6f, 1.0f}, {0.6f, 0.7f, 0.8f}, Colour::hex(0x3d5566));
    box(b, "metal", {0, 1.6f, 18.0f}, {0.7f, 0.5f, 18.0f}, yellow);
    box(b, "metal", {0, 1.6f, -6.0f}, {0.7f, 0.5f, 6.0f}, yellow);
    box(b, "concrete", {0, 0.8f, -10.0f}, {1.2f, 1.4f, 1.5f}, Colour::hex(0x8c8c88));
    box(b, "metal", {0, 5.0f, 0}, {0.4f, 4.0f, 0.4f}, yellow);
    // Tie bars from the mast head to both ends.
    const vec3 head(0, 9.0f, 0);
    for (const vec3& end : {vec3(0, 2.1f, 30.0f), vec3(0, 2.1f, -11.0f)}) {
        const vec3 mid = 0.5f * (head + end), d = end - head;
        box(b, "metal", mid, {0.06f, 0.06f, 0.5f * glm::length(d)}, Colour::hex(0x505050),
            engine::lookRotation(glm::normalize(d), vec3(1, 0, 0)));
    }
    // Hook block hanging from the trolley.
    box(b, "metal", {0, 1.0f, 24.0f}, {0.5f, 0.2f, 0.6f}, Colour::hex(0x505050));
    box(b, "metal", {0, -7.0f, 24.0f}, {0.03f, 8.0f, 0.03f}, Colour::hex(0x303030));
    box(b, "paint", {0, -15.2f, 24.0f}, {0.35f, 0.35f, 0.2f}, Colour::hex(0xc83a20));
    return finish(std::move(mesh));
}

MeshData makeBuilding() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Floors of 3.2 m: a wall slab, then a recessed band of windows; rooftop plant on top.
    constexpr int kFloors = 8;
    constexpr float kHalf = 7.0f, kFloor = 3.2f;
    const Colour wall = Colour::hex(0x8d8f94), window = Colour::hex(0x9fc4d8);
    box(b, "concrete", {0, 1.5f, 0}, {kHalf + 0.2f, 1.5f, kHalf + 0.2f}, Colour::hex(0x6b6d72));
    for (int i = 0; i < kFloors; ++i) {
        const float y = 3.0f + kFloor * i;
        box(b, "glass", {0, y + 0.7f, 0}, {kHalf - 0.25f, 0.7f, kHalf - 0.25f}, window);
        box(b, "concrete", {0, y + 1.4f + 0.9f, 0}, {kHalf, 0.9f, kHalf}, wall);
    }
    const float roof = 3.0f + kFloor * kFloors;
    box(b, "concrete", {0, roof + 0.5f, 0}, {kHalf + 0.15f, 0.5f, kHalf + 0.15f}, Colour::hex(0x77797e));
    box(b, "metal", {2.0f, roof + 1.8f, -1.5f}, {2.0f, 0.9f, 1.6f}, Colour::hex(0xa4a6a8));
    box(b, "metal", {-3.5f, roof + 2.5f, 3.0f}, {0.8f, 1.6f, 0.8f}, Colour::hex(0x5c5e62));
    return finish(std::move(mesh));
}

MeshData makeGrandstand() {
    MeshData mesh;
    MeshBuilder b(mesh);
    constexpr float kHalfWidth = 15.0f;
    // Six tiers stepping up and back from the front (+z), seats in the team blue.
    for (int i = 0; i < 6; ++i) {
        const float z = 3.0f - 1.0f * i, top = 0.9f + 0.55f * i;
        box(b, "concrete", {0, 0.5f * top, z}, {kHalfWidth, 0.5f * top, 0.5f}, Colour::hex(0xb7b5ae));
        box(b, "paint", {0, top + 0.2f, z - 0.15f}, {kHalfWidth - 0.3f, 0.2f, 0.25f}, Colour::hex(0x2456a6));
    }
    box(b, "concrete", {0, 2.6f, -3.3f}, {kHalfWidth, 2.6f, 0.3f}, Colour::hex(0xa5a39c));  // back wall
    for (float x : {-kHalfWidth + 0.3f, 0.0f, kHalfWidth - 0.3f})
        box(b, "metal", {x, 3.9f, -3.0f}, {0.15f, 3.9f, 0.15f}, Colour::hex(0x4a4d52));
    const quat tilt = glm::angleAxis(-0.12f, vec3(1, 0, 0));
    box(b, "paint", {0, 7.9f, 0.3f}, {kHalfWidth + 0.8f, 0.12f, 4.2f}, Colour::hex(0xf0f0ee), tilt);
    return finish(std::move(mesh));
}

MeshData makePitBuilding() {
    MeshData mesh;
    MeshBuilder b(mesh);
    constexpr float kHalfLength = 25.0f;
    box(b, "concrete", {0, 2.5f, 0}, {kHalfLength, 2.5f, 4.0f}, Colour::hex(0xe2e0da));
    // Garage doors along the front, a glazed hospitality floor above, a flat overhanging roof.
    for (int i = 0; i < 8; ++i)
        box(b, "metal", {-kHalfLength + 3.1f + 6.25f * i, 1.9f, 4.02f}, {2.6f, 1.9f, 0.05f},
            Colour::hex(0x3d4450));
    box(b, "glass", {0, 6.3f, 0.5f}, {kHalfLength - 0.5f, 1.3f, 3.3f}, Colour::hex(0x6e93aa));
    box(b, "paint", {0, 7.8f, 1.0f}, {kHalfLength + 0.6f, 0.2f, 4.6f}, Colour::hex(0xc8312b));
    return finish(std::move(mesh));
}

MeshData makeMarshalPost() {
    MeshData mesh;
    MeshBuilder b(mesh);
    box(b, "concrete", {0, 0.4f, 0}, {1.0f, 0.4f, 1.0f}, Colour::hex(0x9c9a94));
    box(b, "paint", {0, 1.5f, -0.4f}, {0.9f, 0.7f, 0.5f}, Colour::hex(0xf2efe6));
    box(b, "glass", {0, 1.6f, 0.12f}, {0.8f, 0.4f, 0.03f}, Colour::hex(0x3c5666));
    box(b, "paint", {0, 2.3f, -0.2f}, {1.2f, 0.1f, 0.9f}, Colour::hex(0xe07a1c));
    column(b, "metal", 0.04f, 3.0f, {0.9f, 0.8f, 0.6f}, Colour::hex(0xb0b0b0), 6);
    box(b, "cloth", {0.9f, 3.5f, 0.9f}, {0.02f, 0.25f, 0.3f}, Colour::hex(0xf2d21b));
    return finish(std::move(mesh));
}

MeshData makeBillboard() {
    MeshData mesh;
    MeshBuilder b(mesh);
    for (float x : {-3.2f, 3.2f})
        box(b, "metal", {x, 2.2f, -0.2f}, {0.15f, 2.2f, 0.15f}, Colour::hex(0x55585d));
    box(b, "paint", {0, 4.0f, 0}, {4.2f, 1.5f, 0.12f}, Colour::hex(0x1d1f24));
    // Face in two colour blocks so it reads from far off; the sign material carries the artwork.
    box(b, "sign", {-1.4f, 4.0f, 0.13f}, {2.7f, 1.35f, 0.02f}, Colour::hex(0xf1c40f));
    box(b, "sign", {2.75f, 4.0f, 0.13f}, {1.3f, 1.35f, 0.02f}, Colour::hex(0xd8262b));
    return finish(std::move(mesh));
}

MeshData makeSignPole() {
    MeshData mesh;
    MeshBuilder b(mesh);
    box(b, "concrete", {0, 0.15f, 0}, {0.45f, 0.15f, 0.45f}, Colour::hex(0x8e9096));
    column(b, "metal", 0.12f, 5.0f, {0, 0.3f, 0}, Colour::hex(0x55585d));
    return finish(std::move(mesh));
}

MeshData makeSignBoard() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // A double-sided board on its pivot: the frame, then each face in two colour blocks.
    box(b, "metal", {0, -0.25f, 0}, {0.16f, 0.25f, 0.16f}, Colour::hex(0x55585d));
    box(b, "paint", {0, 0.9f, 0}, {2.0f, 0.9f, 0.1f}, Colour::hex(0x1d1f24));
    for (float side : {-1.0f, 1.0f}) {
        box(b, "sign", {-0.55f * side, 0.9f, 0.11f * side}, {1.35f, 0.78f, 0.015f}, Colour::hex(0xf1c40f));
        box(b, "sign", {1.4f * side, 0.9f, 0.11f * side}, {0.5f, 0.78f, 0.015f}, Colour::hex(0x1f6fd1));
    }
    return finish(std::move(mesh));
}

}  // namespace content
