#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct GpuContextInfo;

/// What the game may ask about the machine it runs on.
struct SystemInfo {
    int processorCount = 1;
    int systemMemoryMB = 0;
    /// Best effort: drivers that share system memory (every mobile part, and the Mesa drivers we
    /// run on) do not report it, so this is estimateGraphicsMemoryMB() of the system memory.
    int graphicsMemoryMB = 0;
    std::string graphicsDeviceVersion;  // the driver's version string, e.g. "OpenGL ES 3.2 Mesa ..."
    std::string graphicsDeviceName;
    bool supportsComputeShaders = false;  // OpenGL ES 3.1 and later have them
    bool supportsRayTracing = false;      // OpenGL ES has none
    std::string platform;                 // "Linux", "Android", ...
    std::filesystem::path userDataFolder;
};

/// A graphics memory figure for a device that shares system memory: a quarter of it, which is
/// about what such drivers let one process map, at least 256 MB and at most 4096 MB.
int estimateGraphicsMemoryMB(int systemMemoryMB);

/// Reads the machine. `gpu` is the window's context, when there is one; `dataDir` replaces the
/// per-user folder (--data-dir), which is otherwise made if missing.
SystemInfo querySystemInfo(const GpuContextInfo* gpu, const std::optional<std::filesystem::path>& dataDir);

}  // namespace engine
