/*
 * Starts the advert network in a fixed order and then routes the game's requests to one controller
 * per format. BootStart leads to consent, consentGathered to initialisation, and initialized to
 * the first load, each step begun by the callback of the one before. The consent result decides
 * what GetAdRequest puts into later requests. Full-screen requests first check that no other
 * advert covers the game, then stop the AdCounterManager countdown, then choose a controller that
 * has an advert ready.
 */
#include "services/ads/ads_manager.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"
#include "services/ad_counter_manager.h"
#include "services/ads/ad_consent_controller.h"
#include "services/ads/banner_view_controller.h"
#include "services/ads/full_screen_ad_controller.h"
#include "services/analytics_manager.h"
#include "services/data_constants.h"
#include "services/singleton.h"

#include <exception>

using engine::logError;
using engine::logInfo;
using engine::logWarning;
using namespace Quenmar::Ads;

namespace {

// Only halts the countdown; the seconds left stay as they are. Starting again is left to others,
// such as OnCallback_Fake through ResetTimer.
void stopPacing() {
    if (AdCounterManager* counter = AdCounterManager::Instance()) counter->isTimerRunning = false;
}

}  // namespace

AdsManager* AdsManager::Instance() {
    return ServiceSingleton<AdsManager>::get();
}

void AdsManager::awake() {
    ServiceSingleton<AdsManager>::claim(*this);
}

platform::AdvertNetwork* AdsManager::network() const {
    return world().service<platform::AdvertNetwork>();
}

void AdsManager::BootStart() {
    // This is the one test for a network in the start sequence. consentGathered and initialized's
    // predecessor InitializeAdsSdk dereference network() directly and rely on having been reached
    // through here.
    platform::AdvertNetwork* n = network();
    if (!n) {
        logError("No advert network: adverts stay off.");
        return;
    }
    n->setOptions(true, true);
    // The options and the test devices are set before consent and initialisation, so they are in
    // place before LoadAllAds makes the first request.
    n->setRequestConfiguration({TestDeviceIds});
    InitializeAdsConsent();
}

void AdsManager::InitializeAdsConsent() {
    logInfo("Advert network: gathering consent.");
    AdConsentController* consent = _consentController.get();
    // A scene without a consent controller takes the same path as failed consent, so the network
    // still starts, with non-personalised requests.
    if (!consent) {
        consentGathered("no consent controller");
        return;
    }
    engine::Ref<AdsManager> self = *this;
    consent->GatherConsent([self](std::optional<std::string> error) {
        if (self) self->consentGathered(error);
    });
}

// Both outcomes go on to initialise the network. A failure changes only the kind of advert
// requested: _isPersonalized is false, so GetAdRequest adds the "npa" entry.
void AdsManager::consentGathered(const std::optional<std::string>& error) {
    if (error) {
        logError("Failed to gather consent with error: {}", *error);
        _isPersonalized = false;
        if (auto* prefs = world().service<engine::Preferences>()) {
            prefs->setInt(Korvath::Keys::QuenmarUmpConfig, 0);
            prefs->save();
        }
    } else {
        logInfo("Advert network consent status: {}", platform::toString(network()->consent().status()));
        _isPersonalized = _consentController->IsPersonalized();
    }
    InitializeAdsSdk();
}

void AdsManager::InitializeAdsSdk() {
    // Both false (starting) and true (ready) count as having a value, so a second call does
    // nothing in either state. The value is set before initialize is called, which also covers a
    // call that arrives while the network is still starting.
    if (_isInitialized.has_value()) return;
    _isInitialized = false;
    logInfo("Advert network initialising.");
    engine::Ref<AdsManager> self = *this;
    network()->initialize([self](std::optional<platform::InitializationStatus> status) {
        if (self) self->initialized(status);
    });
}

void AdsManager::initialized(const std::optional<platform::InitializationStatus>& status) {
    if (!status) {
        logError("Advert network failed to initialise.");
        // Going back to no value, not to false, is what lets a later InitializeAdsSdk try again;
        // false would read as still starting and block it.
        _isInitialized.reset();
        return;
    }
    for (const auto& adapter : status->adapters)
        logInfo("Adapter {} is {}", adapter.name, platform::toString(adapter.state));
    logInfo("Advert network initialisation complete.");
    // Set before loading, so that code reached from LoadAllAds already sees the network as ready.
    _isInitialized = true;
    LoadAllAds();
}

void AdsManager::LoadAllAds() {
    // Each controller is optional here: a scene without one simply has no such format.
    if (auto* c = _appOpenAdController.get()) c->LoadAd();
    if (auto* c = _bannerViewController.get()) c->LoadAd();
    if (auto* c = _interstitialViewController.get()) c->LoadAd();
    if (auto* c = _mrecViewController.get()) c->LoadAd();
    if (auto* c = _rewardedViewController.get()) c->LoadAd();
    if (auto* c = _rewardedInterstitialViewController.get()) c->LoadAd();
}

// Built afresh for each load, so a request reflects the consent known at that moment. Before
// consent is gathered _isPersonalized is false, and a request made then is a non-personalised one.
platform::AdRequest AdsManager::GetAdRequest() const {
    platform::AdRequest request;
    // The network's flag for non-personalised adverts.
    if (!_isPersonalized) request.extras.emplace(std::string("npa"), std::string("1"));
    return request;
}

void AdsManager::ShowAppOpenAd() {
    // The check comes before stopPacing, so a refused request leaves the countdown as it was.
    if (refusedWhileCovered("app-open")) return;
    stopPacing();
    if (auto* c = _appOpenAdController.get())
        c->ShowAd();
    else
        logError("App Open Ad not available.");
}

void AdsManager::ShowBannerAd() {
    if (auto* c = _bannerViewController.get())
        c->ShowAd();
    else
        logError("Banner Ad Controller not initialized.");
}

void AdsManager::HideBannerAd() {
    if (auto* c = _bannerViewController.get())
        c->HideAd();
    else
        logError("Banner Ad Controller not initialized.");
}

void AdsManager::ShowMRECAd() {
    if (auto* c = _mrecViewController.get())
        c->ShowAd();
    else
        logError("MREC Ad Controller not initialized.");
}

void AdsManager::HideMRECAd() {
    if (auto* c = _mrecViewController.get())
        c->HideAd();
    else
        logError("MREC Ad Controller not initialized.");
}

bool AdsManager::interstitialReady() const {
    auto* c = _interstitialViewController.get();
    return c && c->CanShowAd();
}

bool AdsManager::rewardedReady() const {
    auto* c = _rewardedViewController.get();
    return c && c->CanShowAd();
}

bool AdsManager::rewardedInterstitialReady() const {
    auto* c = _rewardedInterstitialViewController.get();
    return c && c->CanShowAd();
}

/// The network refuses a second full-screen advert over one on screen, and that refusal counts as
/// a failed open: an error, and a retry that wastes a loaded advert and, eight times over, stops
/// the format for good. A request that reaches us while an advert covers the game (a key, the
/// pacing countdown or a return from the background behind it) is turned down here instead; the
/// advert on screen restarts the pacing when it closes.
bool AdsManager::refusedWhileCovered(const char* what) const {
    // Controllers are tested for presence first, since a scene may lack some formats. Banner and
    // medium rectangle are left out because they do not cover the game.
    const bool covered =
        (_appOpenAdController && _appOpenAdController->IsShowing()) ||
        (_interstitialViewController && _interstitialViewController->IsShowing()) ||
        (_rewardedViewController && _rewardedViewController->IsShowing()) ||
        (_rewardedInterstitialViewController && _rewardedInterstitialViewController->IsShowing());
    if (covered) logWarning("A full-screen advert is showing: the {} advert is not shown over it.", what);
    return covered;
}

bool AdsManager::IsInterstitialAvaiable() const {
    return interstitialReady() || rewardedInterstitialReady();
}

bool AdsManager::IsRewardedAvailable() const {
    return rewardedReady() || rewardedInterstitialReady();
}

void AdsManager::ShowInterstitialAd() {
    if (refusedWhileCovered("interstitial")) return;
    // Tells the app-open logic to pass over its next advert, as a full-screen advert can itself
    // look like leaving and returning to the app. It is set before ShowAd so that it already holds
    // when the advert takes the screen.
    DataConstants::skipNextAppOpenAd = true;
    stopPacing();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // A rewarded interstitial may stand in only when the remote record allows it; without an
    // analytics service the switch counts as off. A ready interstitial wins whatever the switch
    // says.
    const bool standIn = analytics && analytics->_gameData.showRewardedInterstitialAd;
    if (interstitialReady()) {
        _interstitialViewController->ShowAd();
        return;
    }
    if (standIn && rewardedInterstitialReady()) {
        // The same function serves as success and failure, because the player was promised no
        // reward here and the countdown has to restart either way.
        _rewardedInterstitialViewController->ShowAd(AdCallback(*this, &AdsManager::OnCallback_Fake),
                                                    AdCallback(*this, &AdsManager::OnCallback_Fake));
        return;
    }
    logError("Interstitial Ad not available.");
}

void AdsManager::ShowRewardedAd(AdCallback onSuccess, AdCallback onFailure) {
    if (refusedWhileCovered("rewarded")) return;
    DataConstants::skipNextAppOpenAd = true;
    stopPacing();
    // A rewarded advert is preferred and a rewarded interstitial is the fallback, with no remote
    // switch consulted. The callbacks are moved only inside the branch that returns, so onFailure
    // is still intact when neither format is ready.
    if (rewardedReady()) {
        _rewardedViewController->ShowAd(std::move(onSuccess), std::move(onFailure));
        return;
    }
    if (rewardedInterstitialReady()) {
        _rewardedInterstitialViewController->ShowAd(std::move(onSuccess), std::move(onFailure));
        return;
    }
    logError("No rewarded or rewarded interstitial ads available.");
    try {
        // An empty callback, or one whose owner has gone, returns false here without running. The
        // guard is for callbacks that do run and throw, so that their exception does not reach the
        // code that asked for the advert.
        onFailure();
    } catch (const std::exception& e) {
        logError("Exception in onFailure callback: {}", e.what());
    }
}

void AdsManager::OpenAdInspector() {
    logInfo("Opening ad Inspector.");
    platform::AdvertNetwork* n = network();
    if (!n) return;
    // The callback only logs and captures nothing, so it needs no handle to this component.
    n->openInspector([](std::optional<platform::AdError> error) {
        if (error)
            logInfo("Ad Inspector failed to open with error: {}", error->message);
        else
            logInfo("Ad Inspector opened successfully.");
    });
}

void AdsManager::OnCallback_Fake() {
    if (AdCounterManager* counter = AdCounterManager::Instance()) counter->ResetTimer();
    logError("Rewarded Inter Shown.");
}
