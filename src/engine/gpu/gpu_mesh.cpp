/*
 * Stages mesh data on the CPU and keeps the mesh's GL names and its share of the resource tally
 * tied to the live generation. Setters make no GL calls: they replace the staged data and raise a
 * dirty flag.
 */
#include "engine/gpu/gpu_mesh.h"

#include "engine/gpu/gl_generation.h"
#include "engine/gpu/gpu_resources.h"

#include <GLES3/gl31.h>

namespace engine {

GpuMesh::~GpuMesh() {
    if (gl.generation != liveGlGeneration()) return;  // the names died with their context
    GpuResourceCounts& tally = gpuResourceTally();
    if (gl.vao) {
        glDeleteVertexArrays(1, &gl.vao);
        tally.vertexArrays--;
    }
    unsigned buffers[3] = {gl.vbo, gl.ibo, gl.instanceVbo};
    for (unsigned b : buffers)
        if (b) {
            glDeleteBuffers(1, &b);
            tally.buffers--;
        }
    // Takes off the sizes recorded in gl, so these have to match what the tally was given for this
    // mesh.
    tally.bufferBytes -= std::int64_t(gl.vboBytes + gl.iboBytes + gl.instanceBytes);
}

void GpuMesh::adoptLiveContext() {
    if (gl.generation == liveGlGeneration()) return;
    gl = GlState{};
    gl.generation = liveGlGeneration();
    // Both flags go up even if nothing was edited, since the new context holds none of the staged
    // data.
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
