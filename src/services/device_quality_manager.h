#pragma once

#include "engine/host/system_info.h"
#include "engine/scene/component.h"

#include <string>

/// Decides the starting graphics quality: on the first launch of an install it scores the
/// hardware, stores a level from 1 to 5 under "QualityLevel" and applies engine level = level - 1;
/// later launches apply the stored level the same way.
class DeviceQualityManager : public engine::Component {
  public:
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 5;

    void SetQualityManually(int qualityLevel);
    void AutoDetectQuality();
    /// The stored level, or 1 when none is stored.
    int GetCurrentQuality() const;
    std::string GetDeviceInfo() const;

    /// Hardware points after the platform adjustment.
    static int scoreDevice(const engine::SystemInfo& info);
    static int levelForScore(int adjustedScore);

    void start() override;

  private:
    int DetectDeviceQuality() const;
    engine::SystemInfo systemInfo() const;
    /// Applies engine level = level - 1, kept within the engine's levels.
    void applyLevel(int level);
};
