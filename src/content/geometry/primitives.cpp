/*
 * Builds triangle meshes in local space by writing vertices and faces through a MeshBuilder bound
 * to a fresh MeshData. makeLathe does the general work by sweeping a profile round the x axis, and
 * makeCylinder only supplies a profile for it. makeBox and makeTorus work out exact normals
 * themselves, whereas a lathe gets its normals from a pass over the finished faces. A caller
 * positions a result with a matrix from placement, as addBox does.
 */
#include "content/geometry/primitives.h"

namespace content {

// Each face gets its own four corners, 24 vertices in all, because a shared corner could hold only
// one normal and the edges would lose their flat shading.
MeshData makeBox(const std::string& material, const vec3& h) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material(material);
    // Each face: outward normal and two in-plane axes chosen so that cross(u, v) = normal.
    const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& n : normals) {
        // The up vector crossed with n is zero on the top and bottom faces, so those take u along
        // z instead.
        const vec3 u = std::abs(n.y) > 0.5f ? vec3(0, 0, n.y) : glm::cross(vec3(0, 1, 0), n);
        const vec3 v = glm::cross(n, u);
        const vec3 c = n * h;
        const vec3 du = u * h, dv = v * h;
        // Corners ordered so cross(b - a, c - a) points along n.
        const std::uint32_t i0 = b.vertex(c - du - dv, n, {0, 0});
        const std::uint32_t i1 = b.vertex(c + du - dv, n, {1, 0});
        const std::uint32_t i2 = b.vertex(c + du + dv, n, {1, 1});
        const std::uint32_t i3 = b.vertex(c - du + dv, n, {0, 1});
        // Half extents (1, 2, 3) on the +x face give edges (0, 0, -6) and (0, 4, -6); their cross
        // product (24, 0, 0) points along n, so the first order is used.
        if (glm::dot(
                glm::cross(mesh.positions[i1] - mesh.positions[i0], mesh.positions[i2] - mesh.positions[i0]),
                n) >= 0.0f)
            b.quad(i0, i1, i2, i3);
        else
            b.quad(i0, i3, i2, i1);
    }
    return mesh;
}

MeshData makeLathe(const std::string& material, const std::vector<vec2>& profile, int segments,
                   bool closedLoop) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material(material);
    const int n = static_cast<int>(profile.size());
    std::vector<std::uint32_t> first(n);  // first vertex of each ring (a pole has one)
    for (int i = 0; i < n; ++i) {
        const vec2 p = profile[i];
        // A pole adds one vertex and a ring adds `segments`, so the start of each has to be
        // recorded.
        first[i] = b.nextIndex();
        // The profile needs at least two points, since v divides by n - 1.
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        if (p.y <= 0.0f) {
            b.vertex({p.x, 0, 0}, {0, 1, 0}, {0.5f, v});
            continue;
        }
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * engine::kPi * static_cast<float>(s) / static_cast<float>(segments);
            b.vertex({p.x, p.y * std::cos(a), p.y * std::sin(a)}, {0, 1, 0},
                     {static_cast<float>(s) / static_cast<float>(segments), v});
        }
    }
    // The ring turns from +y towards +z, so with the profile running along +x the quad
    // (ring i s, ring i s+1, ring i+1 s+1, ring i+1 s) faces away from the axis.
    const int spans = closedLoop ? n : n - 1;
    for (int k = 0; k < spans; ++k) {
        // With four points an open profile has three spans; a closed loop adds a fourth, where
        // next wraps from 3 to 0.
        const int i = k, next = (k + 1) % n;
        const bool pole0 = profile[i].y <= 0.0f, pole1 = profile[next].y <= 0.0f;
        if (pole0 && pole1) continue;
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t s1 = static_cast<std::uint32_t>((s + 1) % segments);
            const std::uint32_t su = static_cast<std::uint32_t>(s);
            if (pole0) {
                // The pole stands in for both corners on its side, leaving one triangle with the
                // quad's winding.
                b.triangle(first[i], first[next] + s1, first[next] + su);
            } else if (pole1) {
                b.triangle(first[i] + su, first[i] + s1, first[next]);
            } else {
                b.quad(first[i] + su, first[i] + s1, first[next] + s1, first[next] + su);
            }
        }
    }
    // Replaces the placeholder (0, 1, 0) normals, so it must run after the faces exist.
    computeSmoothNormals(mesh);
    return mesh;
}

MeshData makeTorus(const std::string& material, float major, float minor, int segmentsMajor,
                   int segmentsMinor) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.material(material);
    for (int i = 0; i < segmentsMajor; ++i) {
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(segmentsMajor);
        const vec3 radial(std::cos(a), std::sin(a), 0);
        for (int j = 0; j < segmentsMinor; ++j) {
            const float t = 2.0f * engine::kPi * static_cast<float>(j) / static_cast<float>(segmentsMinor);
            // Unit length already, as radial and z are perpendicular unit vectors.
            const vec3 n = radial * std::cos(t) + vec3(0, 0, std::sin(t));
            b.vertex(radial * major + n * minor, n,
                     {static_cast<float>(i) / static_cast<float>(segmentsMajor),
                      static_cast<float>(j) / static_cast<float>(segmentsMinor)});
        }
    }
    auto at = [&](int i, int j) {
        // Wraps both ways, so the last ring joins the first: with 14 by 6 segments at(13, 5) is 83
        // and at(14, 6) is 0. Relies on the mesh starting empty.
        return static_cast<std::uint32_t>((i % segmentsMajor) * segmentsMinor + (j % segmentsMinor));
    };
    for (int i = 0; i < segmentsMajor; ++i)
        for (int j = 0; j < segmentsMinor; ++j)
            b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return mesh;
}

// The end points on the axis become poles, which turns the first and last spans into cap fans.
MeshData makeCylinder(const std::string& material, float radius, float length, int segments) {
    return makeLathe(material, {{0, 0}, {0, radius}, {length, radius}, {length, 0}}, segments);
}

void addBox(MeshBuilder& builder, const std::string& material, const vec3& centre, const vec3& halfExtents,
            const quat& rotation) {
    builder.append(makeBox(material, halfExtents), placement(centre, rotation));
}

// The scale acts along the shape's own axes: with scale 2, a 90 degree turn about y and position
// (10, 0, 0), the point (1, 0, 0) goes to (10, 0, -2).
glm::mat4 placement(const vec3& position, const quat& rotation, const vec3& scale) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

}  // namespace content
