#pragma once

#include "engine/core/maths.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Vertex attribute locations shared by every shader (see shaders/common/attributes.glsl).
enum VertexAttribute : std::uint32_t {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribTangent = 2,
    kAttribUv0 = 3,
    kAttribUv1 = 4,
    kAttribColour = 5,
    kAttribInstanceMatrix = 8,  // four consecutive locations, one per column
};

enum class Topology { Triangles, Lines, Points };

struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Topology topology = Topology::Triangles;
};

/// Vertex and index data in GPU buffers. The streams are interleaved per vertex as position (3),
/// normal (3), tangent (4), uv0 (2), uv1 (2), colour (4) floats. Uploads are staged and realised by
/// the device at the next draw, so meshes can be built and edited without a context.
class GpuMesh {
  public:
    static constexpr int kFloatsPerVertex = 18;

    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Replaces the vertices (interleaved, kFloatsPerVertex each); reuses the staging capacity.
    void setVertices(std::vector<float>&& interleaved);
    std::vector<float>& stagingVertices() { return vertices_; }
    void markVerticesDirty() { verticesDirty = true; }
    void setIndices(std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes);
    /// Vertex data changes often (dents, particles): stream it rather than store it statically.
    bool dynamic = false;

    int vertexCount() const { return static_cast<int>(vertices_.size() / kFloatsPerVertex); }
    const std::vector<Submesh>& submeshes() const { return submeshes_; }
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    // Device side.
    struct GlState {
        unsigned vao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
        std::size_t vboBytes = 0, iboBytes = 0, instanceBytes = 0;
        std::uint32_t generation = 0;  // the device generation the names belong to
    };
    /// Forgets names made by an earlier device, so the live one uploads the mesh again.
    void adoptLiveContext();
    GlState gl;
    bool verticesDirty = true;
    bool indicesDirty = true;

  private:
    std::vector<float> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Submesh> submeshes_;
};

using GpuMeshPtr = std::shared_ptr<GpuMesh>;

}  // namespace engine
