/*
 * Models rocks and plants by appending tinted lumps, lathed stems and boxes to one mesh,
 * overlapping them so that their joins are hidden inside. Each maker ends by moving its mesh into
 * finish, which sets normals and bounds, so nothing may be added through the builder after that.
 * The last argument of lump is a fixed seed, so a shape comes out the same on each build.
 */
#include "content/geometry/scenery_library.h"
#include "content/geometry/scenery_shapes.h"

namespace content {

using namespace scenery;

// Roughness 0.35 scales points by 0.825 to 1.175, so the boulder's underside stays at least 0.4 m
// below ground.
MeshData makeRock() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // A wide boulder half sunk into the ground, with a smaller one leaning on it.
    lump(b, "rock", {0, 0.5f, 0}, {1.6f, 1.1f, 1.3f}, Colour::hex(0x8a8279), 0.35f, 1);
    lump(b, "rock", {1.3f, 0.2f, 0.7f}, {0.8f, 0.6f, 0.7f}, Colour::hex(0x7b746c), 0.4f, 2);
    // A crease angle under the default 35 keeps more edges sharp, for a chipped look.
    return finish(std::move(mesh), 25.0f);
}

MeshData makeCactus() {
    MeshData mesh;
    MeshBuilder b(mesh);
    const Colour green = Colour::hex(0x4f7a3a);
    // The height must exceed the radius, or the rounded top folds below the base; the trunk
    // narrows from 4.25 m up to its tip at 4.6 m.
    auto stem = [&](float radius, float height, const vec3& base) {
        latheUp(b, "foliage",
                {{0, 0},
                 {0, radius},
                 {height - radius, radius},
                 {height - 0.4f * radius, 0.7f * radius},
                 {height, 0}},
                8, base, green);
    };
    stem(0.35f, 4.6f, vec3(0));
    // Two arms: out sideways, then up.
    for (float side : {-1.0f, 1.0f}) {
        const float y = side < 0 ? 1.6f : 2.3f, reach = side < 0 ? 0.9f : 0.8f;
        // Runs from the trunk's axis out to `reach`, so its inner end is buried in the trunk.
        box(b, "foliage", {side * 0.5f * reach, y, 0}, {0.5f * reach, 0.2f, 0.2f}, green);
        // Starts level with the underside of the sideways piece; the left arm spans 1.4 to 3.2 m,
        // the right 2.1 to 3.5 m.
        stem(0.24f, side < 0 ? 1.8f : 1.4f, {side * reach, y - 0.2f, 0});
    }
    return finish(std::move(mesh));
}

MeshData makePine() {
    MeshData mesh;
    MeshBuilder b(mesh);
    column(b, "wood", 0.22f, 2.5f, vec3(0), Colour::hex(0x5a3f2b), 6);
    // Three stacked cones of needles, each wider at the skirt and drooping a little.
    const float tiers[][3] = {{1.6f, 2.4f, 4.2f}, {3.6f, 1.9f, 3.8f}, {5.6f, 1.3f, 3.6f}};
    for (int i = 0; i < 3; ++i) {
        // Each tier starts below the tip of the one beneath: they span 1.6 to 5.8, 3.6 to 7.4 and
        // 5.6 to 9.2 m.
        const float base = tiers[i][0], r = tiers[i][1], h = tiers[i][2];
        latheUp(b, "foliage", {{0, 0}, {0.2f, r}, {h, 0}}, 9, {0, base, 0},
                lerp(Colour::hex(0x1f4a2c), Colour::hex(0x2f6a3a), static_cast<float>(i) / 2.0f));
    }
    // The trunk's six sides turn 60 degrees each and stay faceted; the nine-sided cones turn by
    // less than 40 and shade round.
    return finish(std::move(mesh), 50.0f);
}

MeshData makeBroadleafTree() {
    MeshData mesh;
    MeshBuilder b(mesh);
    // Ends at 3.4 m, inside the first clump, whose lowest point is at 3.28 m or below even with
    // the strongest inward push.
    latheUp(b, "wood", {{0, 0}, {0, 0.38f}, {0.6f, 0.3f}, {3.4f, 0.22f}, {3.4f, 0}}, 7, vec3(0),
            Colour::hex(0x5e4430));
    // A crown of overlapping clumps.
    lump(b, "foliage", {0, 5.2f, 0}, {2.6f, 2.2f, 2.6f}, Colour::hex(0x3f7a32), 0.25f, 3);
    lump(b, "foliage", {1.4f, 4.4f, 0.6f}, {1.7f, 1.5f, 1.7f}, Colour::hex(0x4d8a3a), 0.25f, 4);
    lump(b, "foliage", {-1.2f, 4.6f, -0.8f}, {1.8f, 1.6f, 1.6f}, Colour::hex(0x366c2c), 0.25f, 5);
    lump(b, "foliage", {0.2f, 6.6f, -0.2f}, {1.5f, 1.3f, 1.5f}, Colour::hex(0x4f9040), 0.25f, 6);
    return finish(std::move(mesh), 40.0f);
}

MeshData makeBush() {
    MeshData mesh;
    MeshBuilder b(mesh);
    lump(b, "foliage", {0, 0.5f, 0}, {1.1f, 0.8f, 1.0f}, Colour::hex(0x467a34), 0.3f, 7);
    lump(b, "foliage", {0.8f, 0.4f, 0.3f}, {0.7f, 0.6f, 0.7f}, Colour::hex(0x3b6d2e), 0.3f, 8);
    lump(b, "foliage", {-0.7f, 0.35f, -0.2f}, {0.6f, 0.5f, 0.6f}, Colour::hex(0x52883c), 0.3f, 9);
    return finish(std::move(mesh), 40.0f);
}

}  // namespace content
