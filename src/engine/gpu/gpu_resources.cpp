/*
 * Holds one process-wide tally, read-only through one accessor and writable through the other.
 */
#include "engine/gpu/gpu_resources.h"

namespace engine {
namespace {
GpuResourceCounts tally;
}  // namespace

const GpuResourceCounts& liveGpuResources() {
    return tally;
}

GpuResourceCounts& gpuResourceTally() {
    return tally;
}

void resetGpuResourceTally() {
    tally = {};
}

}  // namespace engine
