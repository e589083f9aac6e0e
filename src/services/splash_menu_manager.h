#pragma once

#include "engine/core/handle.h"
#include "engine/net/http_client.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneLoad;
class UiText;
}  // namespace engine

/// Runs the first scene: holds the app at the no-internet panel until the connectivity probe
/// succeeds, then starts analytics and adverts and loads the front end behind a loading screen
/// that counts for at least initialFakeLoadingDuration seconds.
class SplashMenuManager : public engine::Component {
  public:
    /// Seconds a probe may take, and seconds of game time between failed probes.
    static constexpr double kProbeTimeout = 5.0;
    static constexpr double kRetryDelay = 5.0;
    /// The loading screen's message once the front end could not be loaded; it tries again once
    /// the popup with the reason is closed, and no sooner than kRetryDelay.
    static constexpr const char* kLoadFailedMessage = "Loading failed";

    bool haveInternet = false;
    engine::Ref<engine::Object> InternetPanel;
    std::string menuSceneName = "Garage";
    engine::Ref<engine::Object> loadingScreen;
    engine::Ref<engine::UiText> loadingProgressText;
    engine::Ref<engine::UiText> loadingMessageText;
    float initialFakeLoadingDuration = 10.0f;  ///< seconds of game time
    std::vector<std::string> fakeLoadingMessages{"Loading.", "Loading..", "Loading..."};

    /// The probe endpoint of the services host the game was started with.
    std::string TestUrl() const;

    void LoadMenu();
    /// Probes sent so far, for the tests and the playtest report.
    int probeCount() const { return probes_; }
    /// For the no-internet panel: a probe is on its way, or else the seconds of game time until
    /// the next one.
    bool probing() const { return probing_; }
    double secondsToNextProbe() const;
    /// For the loading screen: the shown progress, 0 to 1.
    float loadingProgress() const { return progress_; }

    void start() override;

  private:
    engine::Routine CheckConnectionSequence();
    engine::Routine LoadMainMenuAsync(std::string sName);
    engine::Routine RetryAfterFailure(std::string sName);
    bool popupShowing() const;
    bool probe();
    void passGate();
    void showProgress(float t);

    engine::HttpRequest request_;
    std::shared_ptr<engine::SceneLoad> load_;
    std::size_t message_ = 0;
    int probes_ = 0;
    bool probing_ = false;
    double nextProbeAt_ = 0.0;  // world time, seconds
    float progress_ = 0.0f;
};
