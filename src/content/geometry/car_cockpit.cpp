#include "content/geometry/car_body.h"
#include "content/geometry/primitives.h"

namespace content {

MeshData buildInterior(const CarShape& shape, const CarHull& hull) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const vec3 seat = shape.seat;
    const quat recline = glm::angleAxis(-14.0f * engine::kDegToRad, vec3(1, 0, 0));
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * seat.x;
        addBox(b, "interior", {x, seat.y + 0.04f, seat.z + 0.08f}, {0.2f, 0.05f, 0.24f});
        addBox(b, "interior", {x, seat.y + 0.3f, seat.z - 0.17f}, {0.2f, 0.26f, 0.05f}, recline);
        addBox(b, "interior", {x, seat.y + 0.62f, seat.z - 0.25f}, {0.11f, 0.07f, 0.04f}, recline);
    }
    const float dashZ = shape.cabin.windscreenBase - 0.18f;
    const CarSection s = hull.sectionAt(dashZ);
    addBox(b, "interior", {0, s.belt - 0.02f, dashZ}, {0.92f * s.halfWidth, 0.09f, 0.16f});
    addBox(b, "interior", {0, seat.y + 0.08f, 0.5f * (dashZ + seat.z)},
           {0.09f, 0.08f, 0.5f * (dashZ - seat.z)});
    return mesh;
}

MeshData buildSteeringWheel() {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.append(makeTorus("rubber", 0.18f, 0.02f, 36, 10));
    const quat alongZ = glm::angleAxis(-0.5f * engine::kPi, vec3(0, 1, 0));  // +x to +z
    b.append(makeCylinder("interior", 0.045f, 0.05f, 16), placement({0, 0, -0.02f}, alongZ));
    b.append(makeCylinder("interior", 0.025f, 0.3f, 12), placement({0, 0, 0.02f}, alongZ));
    for (float angle : {90.0f, 210.0f, 330.0f}) {
        const quat turn = glm::angleAxis(angle * engine::kDegToRad, vec3(0, 0, 1));
        addBox(b, "interior", turn * vec3(0.11f, 0, 0), {0.075f, 0.018f, 0.01f}, turn);
    }
    return mesh;
}

}  // namespace content
