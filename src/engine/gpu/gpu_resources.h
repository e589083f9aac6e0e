#pragma once

#include <cstdint>

namespace engine {

/// GL objects alive in the live context and the storage they hold. A scene change that frees
/// everything it made leaves these where they were, so growth over scene changes is a leak.
struct GpuResourceCounts {
    int textures = 0;
    std::int64_t textureBytes = 0;  // level 0 and its mips, at the formats' sizes
    int buffers = 0;
    std::int64_t bufferBytes = 0;
    int vertexArrays = 0;
    int framebuffers = 0;
    int programs = 0;
    bool operator==(const GpuResourceCounts&) const = default;
};

/// The counts of the live context; zero again when a new device starts.
const GpuResourceCounts& liveGpuResources();

/// Kept by the code that makes and deletes the objects (the gpu folder only).
GpuResourceCounts& gpuResourceTally();
void resetGpuResourceTally();

}  // namespace engine
