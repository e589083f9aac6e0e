#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/maths.h"

namespace content {

using engine::Colour;
using engine::quat;
using engine::vec2;
using engine::vec3;
using engine::vec4;

/// Axis-aligned box in metres; empty until something is added.
struct Bounds {
    vec3 min{1e30f};
    vec3 max{-1e30f};

    bool empty() const { return min.x > max.x; }
    void add(const vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    vec3 size() const { return empty() ? vec3(0) : max - min; }
    vec3 centre() const { return empty() ? vec3(0) : (min + max) * 0.5f; }
};

/// One draw of a mesh: triangles (three indices each) drawn with the material in `material`.
struct Submesh {
    std::string material;
    std::vector<std::uint32_t> indices;
};

/// A plain triangle mesh on the processor side, built by the content code and uploaded by the
/// renderer. Vertex arrays are parallel; `tangents` is either empty or one per vertex (xyz, w the
/// bitangent sign). A triangle's face normal cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec4> tangents;
    std::vector<vec2> uvs;
    std::vector<Colour> colours;
    std::vector<Submesh> submeshes;
    Bounds bounds;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const;
    bool empty() const { return positions.empty(); }
    /// The submesh with this material, or null.
    const Submesh* find(const std::string& material) const;
};

/// Appends vertices and triangles to a MeshData, one submesh per material slot.
class MeshBuilder {
  public:
    explicit MeshBuilder(MeshData& mesh) : mesh_(mesh) {}

    /// Makes `material` the slot that following triangles go to, creating it when new.
    void material(const std::string& name);
    std::uint32_t vertex(const vec3& p, const vec3& n = vec3(0, 1, 0), const vec2& uv = vec2(0),
                         const Colour& c = Colour::white());
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Two triangles a-b-c, a-c-d; the quad's outside is where cross(b - a, c - a) points.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    /// Copies `other` in, moved by `transform`, merging submeshes by material name.
    void append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    std::uint32_t nextIndex() const { return static_cast<std::uint32_t>(mesh_.positions.size()); }
    MeshData& mesh() { return mesh_; }

  private:
    MeshData& mesh_;
    std::size_t current_ = 0;
};

/// Replaces every normal by the area-weighted average of the face normals around its vertex.
void computeSmoothNormals(MeshData& mesh);
/// Smooth normals that keep edges sharper than `creaseDegrees`: a vertex whose faces meet at
/// such an edge is split, one copy for each side, so arch lips and panel edges stay crisp.
void computeCreasedNormals(MeshData& mesh, float creaseDegrees);
/// Recomputes mesh.bounds from the positions.
void computeBounds(MeshData& mesh);
/// Per-vertex tangents from the uv layout (Lengyel's method), needed for normal mapping.
void computeTangents(MeshData& mesh);

}  // namespace content
