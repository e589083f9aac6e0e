/*
 * Builds triangle meshes and derives their normals, tangents and bounds. The builder appends to a
 * mesh it does not own, keeping the vertex arrays in step and sending triangles to the submesh of
 * the current material. The compute functions work on a finished mesh in place. Tangents are built
 * from the normals and uvs, so normals have to be settled first; creased normals may also add
 * vertices and rewrite indices.
 */
#include "content/geometry/mesh_data.h"

namespace content {

std::size_t MeshData::triangleCount() const {
    std::size_t count = 0;
    for (const Submesh& s : submeshes)
        count += s.indices.size() / 3;
    return count;
}

// The pointer leads into the `submeshes` vector, so adding a submesh may invalidate it.
const Submesh* MeshData::find(const std::string& material) const {
    for (const Submesh& s : submeshes)
        if (s.material == material) return &s;
    return nullptr;
}

// Reuses a submesh of the same name, so returning to an earlier material does not start a second
// draw. The slot is kept as an index, which stays valid when the vector reallocates.
void MeshBuilder::material(const std::string& name) {
    for (std::size_t i = 0; i < mesh_.submeshes.size(); ++i) {
        if (mesh_.submeshes[i].material == name) {
            current_ = i;
            return;
        }
    }
    mesh_.submeshes.push_back({name, {}});
    current_ = mesh_.submeshes.size() - 1;
}

// Pushes to all four arrays at once so that one index serves them all. Tangents are not touched
// here.
std::uint32_t MeshBuilder::vertex(const vec3& p, const vec3& n, const vec2& uv, const Colour& c) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uvs.push_back(uv);
    mesh_.colours.push_back(c);
    mesh_.bounds.add(p);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // With no material chosen yet there is no slot for `current_` to refer to, so one is made
    // first.
    if (mesh_.submeshes.empty()) material("default");
    auto& indices = mesh_.submeshes[current_].indices;
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshBuilder::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::append(const MeshData& other, const glm::mat4& transform) {
    // Taken before any vertex is copied, because it offsets the incoming indices: with 100
    // vertices already here, index 2 becomes 102.
    const std::uint32_t base = nextIndex();
    // The inverse transpose keeps normals square to the surface under uneven scale. Stretching x
    // by 2 turns the direction (1, 1, 0) into (0.5, 1, 0). The transform's 3x3 part must be
    // invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        vec3 p = vec3(transform * vec4(other.positions[i], 1.0f));
        vec3 n = engine::safeNormalize(normalMatrix * other.normals[i]);
        vertex(p, n, other.uvs[i], other.colours[i]);
    }
    // If either mesh has tangents the result needs one per vertex, so the array is first brought
    // to the old vertex count, where the incoming ones begin.
    if (!other.tangents.empty() || !mesh_.tangents.empty()) mesh_.tangents.resize(base);
    // Tangents lie in the surface and so turn with the matrix itself, not with the normal matrix.
    for (const vec4& t : other.tangents)
        mesh_.tangents.push_back(vec4(engine::safeNormalize(glm::mat3(transform) * vec3(t)), t.w));
    // Covers the new vertices when `other` brought no tangents.
    if (!mesh_.tangents.empty()) mesh_.tangents.resize(mesh_.positions.size(), vec4(1, 0, 0, 1));
    const std::size_t saved = current_;
    for (const Submesh& s : other.submeshes) {
        material(s.material);
        for (std::uint32_t index : s.indices)
            mesh_.submeshes[current_].indices.push_back(base + index);
    }
    // The caller's slot is restored, so its next triangles do not land in the last material
    // copied.
    current_ = saved;
}

void computeSmoothNormals(MeshData& mesh) {
    std::vector<vec3> sum(mesh.positions.size(), vec3(0));
    for (const Submesh& s : mesh.submeshes) {
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            const vec3& a = mesh.positions[s.indices[i]];
            const vec3& b = mesh.positions[s.indices[i + 1]];
            const vec3& c = mesh.positions[s.indices[i + 2]];
            const vec3 weighted = glm::cross(b - a, c - a);  // length is twice the area
            // The unnormalised cross product does the area weighting: faces of 1 and 3 square
            // metres add vectors of length 2 and 6.
            for (int k = 0; k < 3; ++k)
                sum[s.indices[i + k]] += weighted;
        }
    }
    mesh.normals.resize(mesh.positions.size());
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const vec3 n = engine::safeNormalize(sum[i]);
        // A vertex with no usable sum, such as one that no triangle uses, keeps the normal it had.
        if (n != vec3(0)) mesh.normals[i] = n;
    }
}

// Lists every corner that uses each vertex, works out a normal per corner, then gives corners with
// matching normals one shared vertex. Expects whole triangles and valid indices.
void computeCreasedNormals(MeshData& mesh, float creaseDegrees) {
    struct Corner {
        std::size_t submesh, slot;
    };
    const float cosLimit = std::cos(creaseDegrees * engine::kDegToRad);
    std::vector<std::vector<Corner>> corners(mesh.positions.size());
    auto faceOf = [&](const Corner& c) {
        const auto& idx = mesh.submeshes[c.submesh].indices;
        // Steps back to the first index of the corner's triangle: slot 7 gives 6.
        const std::size_t t = c.slot - c.slot % 3;
        const vec3 &a = mesh.positions[idx[t]], &b = mesh.positions[idx[t + 1]],
                   &cc = mesh.positions[idx[t + 2]];
        return glm::cross(b - a, cc - a);
    };
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s)
        for (std::size_t i = 0; i < mesh.submeshes[s].indices.size(); ++i)
            corners[mesh.submeshes[s].indices[i]].push_back({s, i});
    mesh.normals.resize(mesh.positions.size());
    // Fixed before splitting, since copies are appended to the same arrays and have no entry in
    // `corners`.
    const std::size_t originalCount = mesh.positions.size();
    for (std::size_t v = 0; v < originalCount; ++v) {
        const std::vector<Corner>& around = corners[v];
        std::vector<vec3> faces;
        for (const Corner& c : around)
            faces.push_back(faceOf(c));
        // Each corner's normal averages the faces that meet its own face at a gentle angle;
        // corners whose normals differ get their own copy of the vertex.
        std::vector<std::pair<vec3, std::uint32_t>> groups;
        for (std::size_t k = 0; k < around.size(); ++k) {
            const vec3 own = engine::safeNormalize(faces[k]);
            vec3 sum(0);
            for (const vec3& f : faces)
                if (glm::dot(engine::safeNormalize(f), own) >= cosLimit) sum += f;
            const vec3 n = engine::safeNormalize(sum);
            std::uint32_t target = 0;
            bool found = false;
            for (const auto& [normal, index] : groups) {
                // Both are unit vectors, so this treats normals within about 0.8 degrees as the
                // same.
                if (glm::dot(normal, n) > 0.9999f) {
                    target = index;
                    found = true;
                    break;
                }
            }
            if (!found) {
                // The first group keeps the original vertex and later ones get copies. At a cube's
                // corner with a 40 degree crease, three normals arise: one vertex stays and two
                // are added.
                if (groups.empty()) {
                    target = static_cast<std::uint32_t>(v);
                } else {
                    target = static_cast<std::uint32_t>(mesh.positions.size());
                    mesh.positions.push_back(mesh.positions[v]);
                    mesh.normals.push_back(n);
                    // Optional arrays grow only where they already cover this vertex.
                    if (v < mesh.uvs.size()) mesh.uvs.push_back(mesh.uvs[v]);
                    if (v < mesh.colours.size()) mesh.colours.push_back(mesh.colours[v]);
                    if (v < mesh.tangents.size()) mesh.tangents.push_back(mesh.tangents[v]);
                }
                mesh.normals[target] = n;
                groups.push_back({n, target});
            }
            // Copies share the original's position, so faces read after this change come out the
            // same.
            mesh.submeshes[around[k].submesh].indices[around[k].slot] = target;
        }
    }
}

void computeBounds(MeshData& mesh) {
    // Adding points can only grow the box, so it has to start empty.
    mesh.bounds = {};
    for (const vec3& p : mesh.positions)
        mesh.bounds.add(p);
}

// Needs one normal and one uv per vertex. Each triangle's uv directions are summed at its corners,
// then made square to the normal.
void computeTangents(MeshData& mesh) {
    std::vector<vec3> tan(mesh.positions.size(), vec3(0));
    std::vector<vec3> bitan(mesh.positions.size(), vec3(0));
    for (const Submesh& s : mesh.submeshes) {
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            const std::uint32_t ia = s.indices[i], ib = s.indices[i + 1], ic = s.indices[i + 2];
            const vec3 e1 = mesh.positions[ib] - mesh.positions[ia];
            const vec3 e2 = mesh.positions[ic] - mesh.positions[ia];
            const vec2 d1 = mesh.uvs[ib] - mesh.uvs[ia];
            const vec2 d2 = mesh.uvs[ic] - mesh.uvs[ia];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // `det` is twice the triangle's signed area in uv space; near zero there is no
            // direction to derive, and dividing would blow up.
            if (std::abs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            const vec3 t = (e1 * d2.y - e2 * d1.y) * r;
            const vec3 b = (e2 * d1.x - e1 * d2.x) * r;
            for (std::uint32_t k : {ia, ib, ic}) {
                tan[k] += t;
                bitan[k] += b;
            }
        }
    }
    mesh.tangents.resize(mesh.positions.size());
    for (std::size_t i = 0; i < tan.size(); ++i) {
        const vec3& n = mesh.normals[i];
        // Removes the part along the normal, leaving a tangent in the surface plane.
        vec3 t = engine::safeNormalize(tan[i] - n * glm::dot(n, tan[i]));
        // With no usable uv direction, a perpendicular to the normal serves. The axis switches
        // when the normal is near y, as parallel vectors have a zero cross product: (0, 1, 0)
        // yields (0, 0, 1).
        if (t == vec3(0))
            t = engine::safeNormalize(glm::cross(std::abs(n.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0), n));
        // Mirrored uvs put the summed bitangent opposite cross(n, t), which gives -1; a zero sum
        // counts as +1.
        const float w = glm::dot(glm::cross(n, t), bitan[i]) < 0.0f ? -1.0f : 1.0f;
        mesh.tangents[i] = vec4(t, w);
    }
}

}  // namespace content
