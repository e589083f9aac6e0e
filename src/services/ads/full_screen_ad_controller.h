#pragma once

#include "engine/scene/component.h"
#include "platform/advert_network.h"
#include "services/ads/ad_callback.h"
#include "services/ads/ad_formats.h"

#include <memory>
#include <string>

namespace Quenmar::Ads {

/// Keeps one full-screen advert of its format loaded: load, retry with doubling delays, show,
/// and reload after every close. The four formats differ only by their table.
class FullScreenAdController : public engine::Component {
  public:
    static constexpr int maxRetryCount = 8;
    static constexpr float initialRetryDelay = 2.0f;  ///< seconds; retry n waits this x 2^n

    std::string _adUnitId;
    /// Load retries since the last successful load.
    int retryAttempt = 0;

    void LoadAd();
    /// An advert is held and the network says it can show.
    bool CanShowAd() const;
    /// Its advert covers the screen: shown, and neither closed nor failed to open yet.
    bool IsShowing() const { return showing_; }
    void DestroyAd();
    void RetryLoadAd();
    void LogResponseInfo() const;

    void onDestroy() override { DestroyAd(); }

  protected:
    explicit FullScreenAdController(const FullScreenFormat& format)
        : _adUnitId(format.defaultUnitId), format_(format) {}

    void showPlain();
    void showRewarded(AdCallback onSuccess, AdCallback onFailure);

  private:
    void loaded(std::shared_ptr<platform::FullScreenAd> ad, const std::optional<platform::AdError>& error);
    void RegisterEventHandlers(platform::FullScreenAd& ad);
    void paid(const platform::AdValue& value);
    void impression();
    void closed();
    void failedToOpen(const platform::AdError& error);
    void rewardEarned(const platform::AdReward& reward);
    void callFailure();
    bool rewardedKind() const;

    const FullScreenFormat& format_;
    std::shared_ptr<platform::FullScreenAd> _ad;
    bool showing_ = false;
    // The last caller's callbacks (rewarded kinds); an argument not given keeps the stored one.
    AdCallback onSuccessCallback;
    AdCallback onFailureCallback;
};

class AppOpenAdController final : public FullScreenAdController {
  public:
    AppOpenAdController() : FullScreenAdController(kAppOpenFormat) {}
    void ShowAd() { showPlain(); }
};

class InterstitialAdController final : public FullScreenAdController {
  public:
    InterstitialAdController() : FullScreenAdController(kInterstitialFormat) {}
    void ShowAd() { showPlain(); }
};

class RewardedAdController final : public FullScreenAdController {
  public:
    RewardedAdController() : FullScreenAdController(kRewardedFormat) {}
    void ShowAd(AdCallback onSuccess = {}, AdCallback onFailure = {}) {
        showRewarded(std::move(onSuccess), std::move(onFailure));
    }
};

class RewardedInterstitialAdController final : public FullScreenAdController {
  public:
    RewardedInterstitialAdController() : FullScreenAdController(kRewardedInterstitialFormat) {}
    void ShowAd(AdCallback onSuccess = {}, AdCallback onFailure = {}) {
        showRewarded(std::move(onSuccess), std::move(onFailure));
    }
};

}  // namespace Quenmar::Ads
