/*
 * Collects facts about the machine from SDL and, when there is one, the GPU context, and picks the
 * folder for user data.
 */
#include "engine/host/system_info.h"

#include "engine/core/log.h"
#include "engine/gpu/context_info.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

std::filesystem::path userDataFolder(const std::optional<std::filesystem::path>& dataDir) {
    if (dataDir) return *dataDir;
    // SDL allocates this string, so it is released with SDL_free; null means the folder could not
    // be made.
    std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath("Korvath", "Racing"), SDL_free);
    if (path) return path.get();
    logWarning("system: no per-user data folder ({}); using the working folder", SDL_GetError());
    return std::filesystem::current_path();
}

}  // namespace

int estimateGraphicsMemoryMB(int systemMemoryMB) {
    // 8192 MB gives 2048, 512 MB is raised from 128 to 256, and 32768 MB is cut from 8192 to 4096.
    return std::clamp(systemMemoryMB / 4, 256, 4096);
}

SystemInfo querySystemInfo(const GpuContextInfo* gpu, const std::optional<std::filesystem::path>& dataDir) {
    SystemInfo info;
    info.processorCount = std::max(1, SDL_GetCPUCount());
    info.systemMemoryMB = SDL_GetSystemRAM();
    info.graphicsMemoryMB = estimateGraphicsMemoryMB(info.systemMemoryMB);
    // Without a context the device strings stay empty and compute support stays false.
    if (gpu) {
        info.graphicsDeviceVersion = gpu->version;
        info.graphicsDeviceName = gpu->renderer;
        info.supportsComputeShaders = gpu->atLeast(3, 1);
    }
    info.supportsRayTracing = false;
    info.platform = SDL_GetPlatform();
    info.userDataFolder = userDataFolder(dataDir);
    return info;
}

}  // namespace engine
