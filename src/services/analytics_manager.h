#pragma once

#include "engine/scene/component.h"
#include "platform/analytics_backend.h"
#include "services/game_data_config.h"

#include <functional>
#include <string>
#include <vector>

/// The analytics and remote-configuration service. It owns the live configuration record, which
/// starts from the designer values and is replaced once per process by the fetched "GameData".
/// Readers fetch Instance()->_gameData each time and keep no reference.
class AnalyticsManager : public engine::Component {
  public:
    using GameDataConfig = ::GameDataConfig;
    /// Key of the remote parameter and of its registered default.
    static constexpr const char* GameData = "GameData";

    static AnalyticsManager* Instance();

    /// Called after a fetched record has replaced the local one.
    std::function<void()> OnConfigsUpdated;
    /// The last JSON text of the record: the local one at boot, then the fetched text.
    std::string GameDataJson;
    /// The live record; designers set its starting values.
    GameDataConfig _gameData;

    bool AnalyticsInitialized() const { return analyticsInitialized; }
    void SetAnalyticsInitialized(bool value) { analyticsInitialized = value; }

    /// Starts the boot chain: availability check, defaults, fetch, activate, parse. Returns at
    /// once; the chain continues from later frames.
    void BootStart();

    void SendCustomEvent(const std::string& _event);
    void LogCustomEvent(const std::string& eventName,
                        const std::vector<platform::AnalyticsParameter>& parameters);
    void LogNonFatalError(const std::string& exception);
    void LogCustomMessage(const std::string& message);

    void awake() override;

  private:
    platform::AnalyticsBackend* backend() const;
    void InitializeAnalyticsAndRemoteConfig();
    void FetchRemoteConfigAsync();
    void FetchAndActivateRemoteConfigAsync();
    void availabilityChecked(platform::AnalyticsAvailability status);
    void fetchDone(const std::optional<std::string>& error);
    void activated(bool changed);
    bool ready() const;

    bool analyticsInitialized = false;
};
