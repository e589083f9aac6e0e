/*
 * Edits, measures and builds meshes, and packs them for the GPU. The setters and markChanged
 * advance version counters, and gpuMesh compares these with the versions it last uploaded to
 * decide what to refill. Vertex and index data are counted apart, so moving vertices does not
 * rebuild the indices. The builders fill the arrays directly, then set triangles, bounds and
 * tangents, with tangents last because they are derived from positions, normals, uv and triangles.
 */
#include "engine/render/mesh.h"

namespace engine {

Bounds Bounds::transformed(const mat4& m) const {
    // Arvo's method: the new extents are the absolute matrix times the old ones.
    vec3 c = vec3(m * vec4(centre(), 1.0f));
    vec3 e = extents();
    // The columns of the upper 3x3 say where each axis goes. A box with extents (1, 2, 3) turned
    // 90 degrees about z gets (2, 1, 3).
    mat3 a(m);
    vec3 ne(0.0f);
    for (int i = 0; i < 3; ++i)
        ne += glm::abs(a[i]) * e[i];
    return {c - ne, c + ne};
}

void Mesh::setVertices(std::vector<vec3> v) {
    vertices = std::move(v);
    markChanged();
    // Among the setters only this one refreshes the bounds; code that edits the vertices array
    // directly has to call recalculateBounds itself.
    recalculateBounds();
}
void Mesh::setNormals(std::vector<vec3> n) {
    normals = std::move(n);
    markChanged();
}
void Mesh::setUv(std::vector<vec2> t) {
    uv = std::move(t);
    markChanged();
}
void Mesh::setColours(std::vector<Colour> c) {
    colours = std::move(c);
    markChanged();
}
void Mesh::setTangents(std::vector<vec4> t) {
    tangents = std::move(t);
    markChanged();
}

void Mesh::setSubmeshCount(int count) {
    // Existing submeshes keep their triangles, added ones start empty, and a negative count is
    // taken as 0.
    submeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
    indexVersion_++;
}

void Mesh::setTriangles(std::vector<std::uint32_t> indices, int submesh) {
    // Filling submesh 2 of an empty mesh leaves submeshes 0 and 1 present but without triangles.
    if (submesh >= submeshCount()) setSubmeshCount(submesh + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
    indexVersion_++;
}

const std::vector<std::uint32_t>& Mesh::triangles(int submesh) const {
    // A shared empty list gives out-of-range submeshes something to return by reference.
    static const std::vector<std::uint32_t> none;
    return submesh < submeshCount() ? submeshes_[static_cast<std::size_t>(submesh)] : none;
}

int Mesh::lodIndex(float distance) const {
    int level = -1;
    // Stops at the first level not yet reached, hence the need for nearest-first order. With
    // levels at 20 and 50 metres, 10 gives -1, 20 gives 0 and 60 gives 1.
    while (level + 1 < static_cast<int>(lods.size()) && distance >= lods[std::size_t(level + 1)].distance)
        ++level;
    return level;
}

void Mesh::clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    uv.clear();
    uv2.clear();
    colours.clear();
    submeshes_.clear();
    lods.clear();
    // The versions move on rather than restart, so gpuMesh notices that the arrays were emptied.
    markChanged();
    indexVersion_++;
}

void Mesh::recalculateNormals() {
    // Sums start from zero. Triangles that share an index blend into a smooth normal, while
    // vertices duplicated at one position, as along the cube's edges, stay separate and keep a
    // hard edge.
    normals.assign(vertices.size(), vec3(0.0f));
    for (const auto& tris : submeshes_)
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const vec3& a = vertices[tris[i]];
            const vec3& b = vertices[tris[i + 1]];
            const vec3& c = vertices[tris[i + 2]];
            // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out.
            vec3 n = glm::cross(b - a, c - a);  // length is twice the area: area weighting
            normals[tris[i]] += n;
            normals[tris[i + 1]] += n;
            normals[tris[i + 2]] += n;
        }
    for (auto& n : normals)
        n = safeNormalize(n);
    markChanged();
}

void Mesh::recalculateTangents() {
    // Every vertex gets a +x tangent first, so the array has full length even when uv does not
    // match the vertices and nothing can be derived.
    tangents.assign(vertices.size(), vec4(1, 0, 0, 1));
    if (uv.size() != vertices.size()) return;
    std::vector<vec3> t(vertices.size(), vec3(0)), b(vertices.size(), vec3(0));
    for (const auto& tris : submeshes_)
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            std::uint32_t i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
            vec3 e1 = vertices[i1] - vertices[i0], e2 = vertices[i2] - vertices[i0];
            vec2 d1 = uv[i1] - uv[i0], d2 = uv[i2] - uv[i0];
            // Twice the signed area of the triangle in uv space. Near zero the uv give no
            // direction and the division below would blow up, so the triangle is skipped.
            float r = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(r) < 1e-12f) continue;
            r = 1.0f / r;
            // Solves the edges for the directions in which u and v grow. With e1 = (1, 0, 0), e2 =
            // (0, 1, 0), d1 = (1, 0) and d2 = (0, 1), r is 1, sdir is e1 and tdir is e2.
            vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (std::uint32_t k : {i0, i1, i2}) {
                t[k] += sdir;
                b[k] += tdir;
            }
        }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vec3 n = i < normals.size() ? normals[i] : vec3(0, 1, 0);
        // Removes the part along the normal so that the tangent lies in the surface. Normals must
        // therefore be up to date before this method runs.
        vec3 tt = safeNormalize(t[i] - n * glm::dot(n, t[i]));
        // No usable tangent came out, for instance because all of the vertex's triangles were
        // skipped. Any direction across the normal will do; the reference axis switches to x when
        // the normal is close to y, where the cross product would vanish.
        if (glm::length(tt) < 0.5f)
            tt = safeNormalize(glm::cross(n, std::abs(n.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0)));
        // Negative where the uv are mirrored; cross(n, tangent) * w then gives back the
        // bitangent's side.
        float w = glm::dot(glm::cross(n, tt), b[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = vec4(tt, w);
    }
    markChanged();
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, not a default box: that one sits at the origin and would stretch
    // a mesh spanning x 5 to 6 into 0 to 6.
    bounds_ = {vertices[0], vertices[0]};
    for (const auto& v : vertices)
        bounds_.encapsulate(v);
}

const GpuMeshPtr& Mesh::gpuMesh() {
    if (!gpu_) gpu_ = std::make_shared<GpuMesh>();
    gpu_->dynamic = dynamic_;
    // The uploaded versions start at 0 and the current ones at 1, so the first call fills both
    // buffers.
    if (uploadedVertexVersion_ != vertexVersion_) {
        std::vector<float>& out = gpu_->stagingVertices();
        out.resize(vertices.size() * GpuMesh::kFloatsPerVertex);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            float* f = &out[i * GpuMesh::kFloatsPerVertex];
            // Attribute arrays may be empty or short; each missing entry gets a default, such as a
            // +y normal or white.
            vec3 n = i < normals.size() ? normals[i] : vec3(0, 1, 0);
            vec4 t = i < tangents.size() ? tangents[i] : vec4(1, 0, 0, 1);
            vec2 a = i < uv.size() ? uv[i] : vec2(0);
            vec2 b = i < uv2.size() ? uv2[i] : vec2(0);
            Colour c = i < colours.size() ? colours[i] : Colour::white();
            // Interleaved order per vertex: position, normal, tangent, uv, uv2, colour, 18 floats
            // in all. It has to agree with the layout GpuMesh declares.
            const float values[GpuMesh::kFloatsPerVertex] = {
                vertices[i].x, vertices[i].y, vertices[i].z, n.x, n.y, n.z, t.x, t.y, t.z,
                t.w,           a.x,           a.y,           b.x, b.y, c.r, c.g, c.b, c.a};
            std::copy(values, values + GpuMesh::kFloatsPerVertex, f);
        }
        gpu_->markVerticesDirty();
        uploadedVertexVersion_ = vertexVersion_;
    }
    if (uploadedIndexVersion_ != indexVersion_) {
        std::vector<std::uint32_t> all;
        std::vector<Submesh> ranges;
        for (const auto& tris : submeshes_) {
            // Submeshes are laid end to end in one index list, each with its start and count: 6
            // and 3 indices give {0, 6} and {6, 3}.
            ranges.push_back(
                {static_cast<std::uint32_t>(all.size()), static_cast<std::uint32_t>(tris.size())});
            all.insert(all.end(), tris.begin(), tris.end());
        }
        gpu_->setIndices(std::move(all), std::move(ranges));
        uploadedIndexVersion_ = indexVersion_;
    }
    return gpu_;
}

// --- Builders. Front faces wind clockwise seen from outside (left-handed space, GL's default
// counter-clockwise front after the view's z flip).

std::shared_ptr<Mesh> Mesh::cube(float size) {
    auto m = create("Cube");
    float h = size * 0.5f;
    const vec3 normals6[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<std::uint32_t> tris;
    for (const vec3& n : normals6) {
        // Any axis not parallel to the normal works here. Each face has its own four vertices, 24
        // in all, so normals and uv do not blend across edges.
        vec3 u = std::abs(n.y) > 0.5f ? vec3(1, 0, 0) : vec3(0, 1, 0);
        vec3 v = glm::cross(n, u);  // left-handed cross keeps the winding below clockwise
        auto base = static_cast<std::uint32_t>(m->vertices.size());
        const vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const vec2& c : corners) {
            m->vertices.push_back((n + u * c.x + v * c.y) * h);
            m->normals.push_back(n);
            m->uv.push_back(c * 0.5f + 0.5f);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->setTriangles(std::move(tris));
    // Fix the winding per face from the geometry so culling is right whatever the axes gave.
    auto& t = m->submeshes_[0];
    for (std::size_t i = 0; i < t.size(); i += 3) {
        vec3 a = m->vertices[t[i]], b = m->vertices[t[i + 1]], c = m->vertices[t[i + 2]];
        if (glm::dot(glm::cross(b - a, c - a), m->normals[t[i]]) < 0) std::swap(t[i + 1], t[i + 2]);
    }
    m->recalculateBounds();
    m->recalculateTangents();
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    auto m = create("Sphere");
    for (int r = 0; r <= rings; ++r) {
        float v = float(r) / float(rings);
        float phi = v * kPi;
        // One column more than there are segments: the seam is stored twice, with u = 0 and u = 1,
        // so the texture does not run backwards across the last strip. 32 segments and 16 rings
        // make 33 * 17 = 561 vertices.
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float theta = u * 2.0f * kPi;
            vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uv.push_back({u, 1.0f - v});
        }
    }
    std::vector<std::uint32_t> tris;
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < std::uint32_t(rings); ++r)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        vec3 a = m->vertices[tris[i]], b = m->vertices[tris[i + 1]], c = m->vertices[tris[i + 2]];
        // The sphere surrounds the origin, so a triangle's centre also points outwards and tells
        // whether the winding needs flipping.
        vec3 centre = (a + b + c) / 3.0f;
        if (glm::dot(glm::cross(b - a, c - a), centre) < 0) std::swap(tris[i + 1], tris[i + 2]);
    }
    m->setTriangles(std::move(tris));
    m->recalculateBounds();
    m->recalculateTangents();
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(float size, int divisions) {
    auto m = create("Plane");
    // At least one cell, which also keeps the divisions below from dividing by zero. Two divisions
    // give 9 vertices and 8 triangles.
    int n = std::max(divisions, 1);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            vec2 t(float(x) / float(n), float(z) / float(n));
            m->vertices.push_back({(t.x - 0.5f) * size, 0.0f, (t.y - 0.5f) * size});
            m->normals.push_back({0, 1, 0});
            m->uv.push_back(t);
        }
    std::vector<std::uint32_t> tris;
    auto row = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t z = 0; z < std::uint32_t(n); ++z)
        for (std::uint32_t x = 0; x < std::uint32_t(n); ++x) {
            // Corners of one cell: with two divisions a row holds 3 vertices, and the cell at x =
            // 1, z = 1 uses 4, 5, 7 and 8.
            std::uint32_t a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            // Seen from +y with +z forward and +x right, a c d is clockwise.
            tris.insert(tris.end(), {a, c, d, a, d, b});
        }
    m->setTriangles(std::move(tris));
    m->recalculateBounds();
    m->recalculateTangents();
    return m;
}

std::shared_ptr<Mesh> Mesh::quad(float size) {
    auto m = create("Quad");
    float h = size * 0.5f;
    m->vertices = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    m->normals.assign(4, vec3(0, 0, -1));
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Seen from -z looking +z: x right, y up, so a d c is clockwise.
    m->setTriangles({0, 3, 2, 0, 2, 1});
    m->markChanged();
    m->recalculateBounds();
    m->recalculateTangents();
    return m;
}

}  // namespace engine
