#include "services/device_quality_manager.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

using engine::logInfo;
using engine::logWarning;
namespace Keys = Korvath::Keys;

namespace {

int points(int value, int three, int two, int one) {
    return value >= three ? 3 : value >= two ? 2 : value >= one ? 1 : 0;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

/// The graphics API's name from the driver's version text.
std::string apiName(const std::string& version) {
    for (std::string_view name :
         {"OpenGL ES", "OpenGL", "Vulkan", "Metal", "Direct3D 12", "Direct3D 11", "WebGL"})
        if (startsWith(version, name)) return std::string(name);
    return "Unknown";
}

}  // namespace

int DeviceQualityManager::scoreDevice(const engine::SystemInfo& info) {
    int s = points(info.processorCount, 8, 6, 4) + points(info.systemMemoryMB, 16000, 8000, 4000) +
            points(info.graphicsMemoryMB, 8000, 4000, 2000);
    const std::string api = apiName(info.graphicsDeviceVersion);
    if (api == "Direct3D 12" || api == "Metal" || api == "Vulkan") s += 2;
    if (info.supportsComputeShaders) s += 1;
    if (info.supportsRayTracing) s += 1;

    const std::string& p = info.platform;
    if (p == "Linux" || p == "Windows" || p == "macOS" || p == "Mac OS X") return s + 1;
    if (p == "Android" || p == "iOS") return s <= 3 ? 1 : s - 2;
    if (p == "WebGL" || p == "Emscripten") return s <= 2 ? 1 : s - 1;
    return s;
}

int DeviceQualityManager::levelForScore(int s) {
    return s >= 10 ? 5 : s >= 8 ? 4 : s >= 6 ? 3 : s >= 4 ? 2 : 1;
}

engine::SystemInfo DeviceQualityManager::systemInfo() const {
    if (const auto* info = world().service<engine::SystemInfo>()) return *info;
    logWarning("DeviceQualityManager: no system information; scoring as the lowest device.");
    return {};
}

int DeviceQualityManager::DetectDeviceQuality() const {
    const int score = scoreDevice(systemInfo());
    logInfo("Device quality score: {}", score);
    return levelForScore(score);
}

void DeviceQualityManager::applyLevel(int level) {
    auto& quality = world().quality();
    // With no level names the engine has the five stock levels.
    const int top = quality.names.empty() ? kMaxLevel - 1 : static_cast<int>(quality.names.size()) - 1;
    quality.level = std::clamp(level - 1, 0, top);
}

void DeviceQualityManager::start() {
    auto* prefs = world().service<engine::Preferences>();
    if (prefs && prefs->hasKey(Keys::QualityLevel)) {
        const int level = prefs->getInt(Keys::QualityLevel);
        applyLevel(level);
        logInfo("Using saved quality level: {}", level);
        return;
    }
    const int level = DetectDeviceQuality();
    if (prefs) {
        prefs->setInt(Keys::QualityLevel, level);
        prefs->save();
    }
    applyLevel(level);
    logInfo("Auto-detected quality level: {}", level);
}

void DeviceQualityManager::SetQualityManually(int qualityLevel) {
    const int level = std::clamp(qualityLevel, kMinLevel, kMaxLevel);
    if (auto* prefs = world().service<engine::Preferences>()) {
        prefs->setInt(Keys::QualityLevel, level);
        prefs->save();
    }
    applyLevel(level);
    logInfo("Quality set manually to: {}", level);
}

void DeviceQualityManager::AutoDetectQuality() {
    const int level = DetectDeviceQuality();
    SetQualityManually(level);
    logInfo("Quality auto-detected to: {}", level);
}

int DeviceQualityManager::GetCurrentQuality() const {
    auto* prefs = world().service<engine::Preferences>();
    return prefs && prefs->hasKey(Keys::QualityLevel) ? prefs->getInt(Keys::QualityLevel) : 1;
}

std::string DeviceQualityManager::GetDeviceInfo() const {
    const engine::SystemInfo info = systemInfo();
    return fmt::format("CPU Cores: {}\n", info.processorCount) +
           fmt::format("RAM: {}MB\n", info.systemMemoryMB) +
           fmt::format("GPU: {} ({}MB)\n", info.graphicsDeviceName, info.graphicsMemoryMB) +
           fmt::format("API: {} {}\n", apiName(info.graphicsDeviceVersion), info.graphicsDeviceVersion) +
           fmt::format("Quality Level: {}", GetCurrentQuality());
}
