#include "services/analytics_manager.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "services/singleton.h"

#include <exception>

using engine::logError;
using engine::logInfo;
using engine::logWarning;

AnalyticsManager* AnalyticsManager::Instance() {
    return ServiceSingleton<AnalyticsManager>::get();
}

void AnalyticsManager::awake() {
    ServiceSingleton<AnalyticsManager>::claim(*this);
}

platform::AnalyticsBackend* AnalyticsManager::backend() const {
    return world().service<platform::AnalyticsBackend>();
}

void AnalyticsManager::BootStart() {
    GameDataJson = _gameData.toJson();
    InitializeAnalyticsAndRemoteConfig();
}

void AnalyticsManager::InitializeAnalyticsAndRemoteConfig() {
    platform::AnalyticsBackend* b = backend();
    if (!b) {
        availabilityChecked(platform::AnalyticsAvailability::Missing);
        return;
    }
    engine::Ref<AnalyticsManager> self = *this;
    b->checkAvailability([self](platform::AnalyticsAvailability status) {
        if (self) self->availabilityChecked(status);
    });
}

void AnalyticsManager::availabilityChecked(platform::AnalyticsAvailability status) {
    if (status != platform::AnalyticsAvailability::Available) {
        analyticsInitialized = false;
        logError("Analytics service could not start: {}", platform::toString(status));
        return;
    }
    analyticsInitialized = true;
    logInfo("Analytics service started.");
    FetchRemoteConfigAsync();
}

void AnalyticsManager::FetchRemoteConfigAsync() {
    engine::Ref<AnalyticsManager> self = *this;
    backend()->setDefaults({{GameData, _gameData.toJson()}}, [self] {
        if (!self) return;
        logInfo("Default Remote Config values set.");
        self->FetchAndActivateRemoteConfigAsync();
    });
}

void AnalyticsManager::FetchAndActivateRemoteConfigAsync() {
    engine::Ref<AnalyticsManager> self = *this;
    backend()->fetch(0.0, [self](std::optional<std::string> error) {
        if (self) self->fetchDone(error);
    });
}

void AnalyticsManager::fetchDone(const std::optional<std::string>& error) {
    if (error) {
        logError("Remote config fetch error: {}", *error);
        return;
    }
    logInfo("Remote config fetch called.");
    engine::Ref<AnalyticsManager> self = *this;
    backend()->activate([self](bool changed) {
        if (self) self->activated(changed);
    });
}

void AnalyticsManager::activated(bool changed) {
    try {
        logInfo("Remote config activated: {}", changed ? "True" : "False");
        std::string text = backend()->getString(GameData);
        if (text.empty()) {
            logWarning("Remote config GameData was empty or malformed.");
            return;
        }
        GameDataJson = text;
        _gameData = GameDataConfig::fromJson(text);
        if (OnConfigsUpdated) OnConfigsUpdated();
        logInfo("Fetched GameData: {}", GameDataJson);
    } catch (const std::exception& e) {
        logError("Remote config fetch error: {}", e.what());
    }
}

bool AnalyticsManager::ready() const {
    if (analyticsInitialized && backend()) return true;
    logInfo("Analytics service is not initialised; nothing sent.");
    return false;
}

void AnalyticsManager::SendCustomEvent(const std::string& _event) {
    if (ready()) backend()->logEvent(_event, {});
}

void AnalyticsManager::LogCustomEvent(const std::string& eventName,
                                      const std::vector<platform::AnalyticsParameter>& parameters) {
    if (ready()) backend()->logEvent(eventName, parameters);
}

void AnalyticsManager::LogNonFatalError(const std::string&) {
    (void)ready();
}

void AnalyticsManager::LogCustomMessage(const std::string&) {
    (void)ready();
}
