#pragma once

#include "engine/core/colour.h"
#include "engine/core/maths.h"
#include "engine/gpu/gpu_mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Axis-aligned box in metres.
struct Bounds {
    vec3 min{0.0f};
    vec3 max{0.0f};
    vec3 centre() const { return (min + max) * 0.5f; }
    vec3 extents() const { return (max - min) * 0.5f; }
    void encapsulate(const vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    /// Metres from `p` to the nearest point of the box; 0 inside it.
    float distance(const vec3& p) const { return glm::length(p - glm::clamp(p, min, max)); }
    /// The box around this box moved by a matrix.
    Bounds transformed(const mat4& m) const;
};

/// Geometry the game can edit at run time (car bodies dent by moving vertices). Arrays are public
/// for direct editing; call markChanged() after editing them, or use the setters. The GPU copy is
/// refreshed at the next draw.
class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    static std::shared_ptr<Mesh> create(std::string name = {}) {
        return std::make_shared<Mesh>(std::move(name));
    }

    std::string name;
    std::vector<vec3> vertices;
    std::vector<vec3> normals;   // empty or one per vertex
    std::vector<vec4> tangents;  // xyz tangent, w bitangent sign
    std::vector<vec2> uv;
    std::vector<vec2> uv2;
    std::vector<Colour> colours;  // linear; empty reads as white

    void setVertices(std::vector<vec3> v);
    void setNormals(std::vector<vec3> n);
    void setUv(std::vector<vec2> t);
    void setColours(std::vector<Colour> c);
    void setTangents(std::vector<vec4> t);
    /// Triangles of one submesh (three indices each); grows the submesh count as needed.
    void setTriangles(std::vector<std::uint32_t> indices, int submesh = 0);
    const std::vector<std::uint32_t>& triangles(int submesh = 0) const;
    int submeshCount() const { return static_cast<int>(submeshes_.size()); }
    void setSubmeshCount(int count);
    int vertexCount() const { return static_cast<int>(vertices.size()); }

    /// Smooth normals from the triangles, area-weighted.
    void recalculateNormals();
    void recalculateTangents();
    void recalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }
    /// Declares the arrays edited: the GPU copy refreshes before the next draw.
    void markChanged() { vertexVersion_++; }
    /// Vertices change often (dents): keep the GPU buffer streaming.
    void markDynamic() { dynamic_ = true; }
    void clear();

    /// A simpler copy that stands in for this mesh from `distance` metres (times the quality
    /// level's `lodBias`) out to the next level's distance. Its submeshes match this mesh's one
    /// for one, so the same materials draw it. Without a mesh, nothing is drawn that far out.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float distance = 0.0f;
    };
    /// Nearest first. Edits of this mesh (dents) do not reach them.
    std::vector<Lod> lods;
    /// Index into `lods` of the level to draw `distance` metres out, or -1 for this mesh itself.
    int lodIndex(float distance) const;

    /// The GPU copy, refreshed from the arrays when they changed since the last call.
    const GpuMeshPtr& gpuMesh();
    std::uint64_t version() const { return vertexVersion_ + indexVersion_; }

    // Builders, centred on the origin, in metres.
    static std::shared_ptr<Mesh> cube(float size = 1.0f);
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    /// A square in the xz plane facing +y.
    static std::shared_ptr<Mesh> plane(float size = 10.0f, int divisions = 1);
    /// A square in the xy plane facing -z (toward a default camera looking +z).
    static std::shared_ptr<Mesh> quad(float size = 1.0f);

  private:
    std::vector<std::vector<std::uint32_t>> submeshes_;
    Bounds bounds_;
    std::uint64_t vertexVersion_ = 1;
    std::uint64_t indexVersion_ = 1;
    std::uint64_t uploadedVertexVersion_ = 0;
    std::uint64_t uploadedIndexVersion_ = 0;
    bool dynamic_ = false;
    GpuMeshPtr gpu_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
