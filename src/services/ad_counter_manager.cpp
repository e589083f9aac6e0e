/*
 * Paces interstitial adverts with a countdown, announces them with a short overlay, and controls
 * the app-open advert on resume and the medium rectangle of a view. When the countdown ends and an
 * interstitial is ready, the overlay is switched on; its counter routine, once started, asks
 * AdsManager for the advert. A shared skip flag, set with the overlay and cleared on the next
 * resume, keeps an app-open advert from following our own.
 */
#include "services/ad_counter_manager.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_text.h"
#include "services/ads/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/data_constants.h"
#include "services/singleton.h"

#include <string>

using engine::logError;
using engine::logInfo;

AdCounterManager* AdCounterManager::Instance() {
    return ServiceSingleton<AdCounterManager>::get();
}

void AdCounterManager::awake() {
    if (!ServiceSingleton<AdCounterManager>::claim(*this)) return;
    // The switches are copied once: a record fetched later does not change them.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        _isTimerAd = analytics->_gameData.isTimerAd;
        _isAppOpenAdOnResume = analytics->_gameData.showAppOpenAdsOnResume;
    } else {
        logError("AdCounterManager created before AnalyticsManager: pacing and resume adverts stay off.");
    }
}

void AdCounterManager::start() {
    if (_isTimerAd) ResetTimer();
}

// Unlike the switches copied in awake(), the interval is read again on each reset, so a record
// fetched later takes effect here. Without AnalyticsManager the default from GameDataConfig
// applies.
void AdCounterManager::ResetTimer() {
    isTimerRunning = true;
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    currentCounter = analytics ? analytics->_gameData.timerValue : GameDataConfig{}.timerValue;
}

// Counts in fixed steps: an interval of 30 at a step of 0.02 takes about 1500 calls. With no
// advert ready the full interval starts again; after raising the overlay the timer stays stopped
// until ResetTimer() is called.
void AdCounterManager::fixedUpdate() {
    if (!isTimerRunning || !_isTimerAd) return;
    currentCounter -= world().time().fixedDeltaTime;
    if (currentCounter > 0.0f) return;
    isTimerRunning = false;
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->IsInterstitialAvaiable())
        raiseOverlay();
    else
        ResetTimer();
}

void AdCounterManager::raiseOverlay() {
    // Set before the advert can pause the app, so that the resume it causes finds the flag.
    DataConstants::skipNextAppOpenAd = true;
    if (engine::Object* overlay = ViewAdMenuWithCounter.get())
        overlay->setActive(true);
    else
        logError("AdCounterManager has no ViewAdMenuWithCounter overlay.");
}

void AdCounterManager::ShowInterstitial() {
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->IsInterstitialAvaiable()) raiseOverlay();
}

void AdCounterManager::onApplicationPause(bool paused) {
    if (paused || !_isAppOpenAdOnResume) return;
    if (DataConstants::skipNextAppOpenAd) {
        // Cleared on use, so one overlay suppresses at most one app-open advert.
        DataConstants::skipNextAppOpenAd = false;
        logInfo("Back from our own advert: app-open advert skipped once.");
        return;
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAppOpenAd();
}

// ---- Overlay -------------------------------------------------------------------------------

void AD_Counter::StartCounter() {
    startRoutine(Counter());
}

void AD_Counter::setText(int n) {
    if (engine::UiText* text = CounterText.get())
        text->text = "SHOWING AD : " + std::to_string(n);
    else
        logError("AD_Counter has no CounterText.");
}

// Three waits of 0.2 seconds put the advert request about 0.6 seconds after the start. The overlay
// is hidden before the request.
engine::Routine AD_Counter::Counter() {
    setText(3);
    co_await engine::realSeconds(0.2);
    setText(2);
    co_await engine::realSeconds(0.2);
    setText(1);
    co_await engine::realSeconds(0.2);
    object().setActive(false);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAd();
}

// ---- Medium rectangle viewer ---------------------------------------------------------------

namespace {

// Both callers dereference AdsManager::Instance() unchecked and rely on the null test here.
bool mrecAllowed() {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    return analytics && analytics->_gameData.showMrecAd && AdsManager::Instance();
}

}  // namespace

void MRECViewer::onEnable() {
    if (mrecAllowed()) AdsManager::Instance()->ShowMRECAd();
}

void MRECViewer::onDisable() {
    if (mrecAllowed()) AdsManager::Instance()->HideMRECAd();
}
