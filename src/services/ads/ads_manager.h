#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "platform/advert_network.h"
#include "services/ads/ad_callback.h"

#include <optional>
#include <string>
#include <vector>

namespace Quenmar::Ads {
class AppOpenAdController;
class BannerViewController;
class InterstitialAdController;
class MRECViewController;
class RewardedAdController;
class RewardedInterstitialAdController;
class AdConsentController;
}  // namespace Quenmar::Ads

/// The game's one entry to the advert network: starts it once the splash has found the device
/// online (consent, then initialisation, then the first load of all six formats), and offers the
/// show, hide and availability calls the game uses. Each format's controller does the work.
class AdsManager : public engine::Component {
  public:
    static AdsManager* Instance();
    /// Advertising test devices: the simulator, then our test phone's hashed identifier.
    static inline std::vector<std::string> TestDeviceIds{"SIMULATOR", "3f1c9a7e5b2d4c8a9e6f1b0d2a4c6e8f"};

    engine::Ref<Quenmar::Ads::AppOpenAdController> _appOpenAdController;
    engine::Ref<Quenmar::Ads::BannerViewController> _bannerViewController;
    engine::Ref<Quenmar::Ads::InterstitialAdController> _interstitialViewController;
    engine::Ref<Quenmar::Ads::MRECViewController> _mrecViewController;
    engine::Ref<Quenmar::Ads::RewardedAdController> _rewardedViewController;
    engine::Ref<Quenmar::Ads::RewardedInterstitialAdController> _rewardedInterstitialViewController;
    engine::Ref<Quenmar::Ads::AdConsentController> _consentController;

    void BootStart();
    void LoadAllAds();
    /// A new request; without consent to personalise it carries "npa" = "1".
    platform::AdRequest GetAdRequest() const;

    void ShowAppOpenAd();
    void ShowBannerAd();
    void HideBannerAd();
    void ShowMRECAd();
    void HideMRECAd();
    /// An interstitial is ready, or else a rewarded interstitial (whatever the remote switch says).
    bool IsInterstitialAvaiable() const;
    void ShowInterstitialAd();
    bool IsRewardedAvailable() const;
    void ShowRewardedAd(AdCallback onSuccess, AdCallback onFailure);
    void OpenAdInspector();

    /// Network start: none not started (or failed), false starting, true ready.
    std::optional<bool> initializationState() const { return _isInitialized; }
    bool isPersonalized() const { return _isPersonalized; }

    void awake() override;

  private:
    void OnCallback_Fake();
    void InitializeAdsConsent();
    void consentGathered(const std::optional<std::string>& error);
    void InitializeAdsSdk();
    void initialized(const std::optional<platform::InitializationStatus>& status);
    platform::AdvertNetwork* network() const;
    bool interstitialReady() const;
    bool rewardedReady() const;
    bool rewardedInterstitialReady() const;
    bool refusedWhileCovered(const char* what) const;

    std::optional<bool> _isInitialized;
    bool _isPersonalized = false;
};
