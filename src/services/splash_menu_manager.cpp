/*
 * Gates the first scene on a working connection, then brings up the services and loads the menu.
 * start() runs CheckConnectionSequence, which repeats probe() until a response succeeds and then
 * calls passGate() once. That starts LoadMainMenuAsync, which hands over to RetryAfterFailure when
 * a load fails and is started again by it. The routines share request_, load_, message_ and
 * progress_, so a new load resets what the last one left behind.
 */
#include "services/splash_menu_manager.h"

#include "engine/core/log.h"
#include "engine/net/http_wait.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_text.h"
#include "platform/service_routes.h"
#include "services/ads/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/info_popup.h"

#include <algorithm>

using engine::logError;
using engine::logInfo;

namespace {

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* o = object.get()) o->setActive(active);
}

void setText(const engine::Ref<engine::UiText>& label, std::string text) {
    if (engine::UiText* t = label.get()) t->text = std::move(text);
}

}  // namespace

std::string SplashMenuManager::TestUrl() const {
    const auto* routes = world().service<platform::ServiceRoutes>();
    return routes ? routes->probe() : std::string();
}

void SplashMenuManager::start() {
    startRoutine(CheckConnectionSequence());
}

void SplashMenuManager::LoadMenu() {
    startRoutine(LoadMainMenuAsync(menuSceneName));
}

bool SplashMenuManager::probe() {
    auto* http = world().service<engine::HttpClient>();
    if (!http) {
        // This failure counts no probe; the caller waits kRetryDelay as after a failed response
        // and looks for the client again.
        logError("Splash: no HTTP client, so the connection cannot be probed.");
        return false;
    }
    ++probes_;
    // The probe needs the status alone.
    request_ = http->send({.method = engine::HttpMethod::Head,
                           .url = TestUrl(),
                           .timeoutSeconds = kProbeTimeout,
                           .maxBodyBytes = 0});
    return true;
}

double SplashMenuManager::secondsToNextProbe() const {
    return probing_ ? 0.0 : std::max(0.0, nextProbeAt_ - world().time().time);
}

engine::Routine SplashMenuManager::CheckConnectionSequence() {
    setActive(InternetPanel, true);
    for (;;) {
        if (probe()) {
            // Set around the wait so that secondsToNextProbe() reads 0 while a response is
            // pending.
            probing_ = true;
            auto wait = engine::response(request_);
            co_await wait;
            probing_ = false;
            if (request_.result().succeeded()) break;
            request_ = {};
        }
        // Stored before the wait, because the panel counts down to it while this routine sleeps.
        nextProbeAt_ = world().time().time + kRetryDelay;
        co_await engine::seconds(kRetryDelay);
    }
    passGate();
}

// A missing manager is logged but doesn't stop the menu from loading.
void SplashMenuManager::passGate() {
    setActive(InternetPanel, false);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->BootStart();
    else
        logError("Splash: no AnalyticsManager in the first scene.");
    if (AdsManager* ads = AdsManager::Instance())
        ads->BootStart();
    else
        logError("Splash: no AdsManager in the first scene.");
    startRoutine(LoadMainMenuAsync(menuSceneName));
    request_ = {};
}

// Turns elapsed time into a share of initialFakeLoadingDuration: 2.5 s of 10 gives 0.25 and "25%".
// A duration of zero or less counts as finished, which avoids the division.
void SplashMenuManager::showProgress(float t) {
    const float p =
        initialFakeLoadingDuration > 0.0f ? std::clamp(t / initialFakeLoadingDuration, 0.0f, 1.0f) : 1.0f;
    progress_ = p;
    setText(loadingProgressText, std::to_string(static_cast<int>(p * 100.0f)) + "%");
    const std::size_t count = fakeLoadingMessages.size();
    // Testing count first keeps count - 1 from wrapping round on an empty list. With three
    // messages the second appears from a third of the way and the last from two thirds, at most
    // one step per call.
    if (count > 0 && message_ < count - 1 &&
        p >= static_cast<float>(message_ + 1) / static_cast<float>(count)) {
        ++message_;
        setText(loadingMessageText, fakeLoadingMessages[message_]);
    }
}

// A missing popup or panel counts as closed, so the wait in RetryAfterFailure can't hang on it.
bool SplashMenuManager::popupShowing() const {
    const InfoPopup* popup = InfoPopup::Instance();
    const engine::Object* panel = popup ? popup->infoPopup.get() : nullptr;
    return panel && panel->activeInHierarchy();
}

engine::Routine SplashMenuManager::RetryAfterFailure(std::string sName) {
    // The popup carries the file and field; the loading screen says only that it stopped.
    setText(loadingMessageText, kLoadFailedMessage);
    setText(loadingProgressText, "");
    progress_ = 0.0f;
    co_await engine::seconds(kRetryDelay);
    auto closed = engine::until([this] { return !popupShowing(); });
    co_await closed;
    startRoutine(LoadMainMenuAsync(std::move(sName)));
}

engine::Routine SplashMenuManager::LoadMainMenuAsync(std::string sName) {
    setActive(loadingScreen, true);
    co_await engine::physicsStep();
    float t = 0.0f;
    // A retry starts its messages from the first one again.
    message_ = 0;
    load_ = world().loadSceneAsync(sName);
    if (!load_) {
        logError("Splash: there is no scene '{}' to load.", sName);
        co_return;
    }
    // Holds the loaded scene back until the counter has finished; the last line of this routine
    // lets it in.
    load_->allowSceneActivation = false;
    if (!fakeLoadingMessages.empty()) setText(loadingMessageText, fakeLoadingMessages[0]);
    // Both conditions must be met: a quick load still waits out the counter, and a slow one stays
    // here with the text at 100%.
    while (t < initialFakeLoadingDuration || load_->progress() < 0.9f) {
        if (load_->failed()) {
            startRoutine(RetryAfterFailure(sName));
            co_return;
        }
        t += world().time().deltaTime;
        showProgress(t);
        co_await engine::nextFrame();
    }
    progress_ = 1.0f;
    setText(loadingProgressText, "100%");
    co_await engine::seconds(0.5);
    load_->allowSceneActivation = true;
}
