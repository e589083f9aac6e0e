#include "engine/gpu/gpu_mesh.h"

#include "engine/gpu/gl_generation.h"

#include <GLES3/gl31.h>

namespace engine {

GpuMesh::~GpuMesh() {
    if (gl.generation != liveGlGeneration()) return;  // the names died with their context
    if (gl.vao) glDeleteVertexArrays(1, &gl.vao);
    unsigned buffers[3] = {gl.vbo, gl.ibo, gl.instanceVbo};
    for (unsigned b : buffers)
        if (b) glDeleteBuffers(1, &b);
}

void GpuMesh::adoptLiveContext() {
    if (gl.generation == liveGlGeneration()) return;
    gl = GlState{};
    gl.generation = liveGlGeneration();
    verticesDirty = true;
    indicesDirty = true;
}

void GpuMesh::setVertices(std::vector<float>&& interleaved) {
    vertices_ = std::move(interleaved);
    verticesDirty = true;
}

void GpuMesh::setIndices(std::vector<std::uint32_t> indices, std::vector<Submesh> submeshes) {
    indices_ = std::move(indices);
    submeshes_ = std::move(submeshes);
    indicesDirty = true;
}

}  // namespace engine
