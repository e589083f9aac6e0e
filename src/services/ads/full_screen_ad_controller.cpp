#include "services/ads/full_screen_ad_controller.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "services/ad_counter_manager.h"
#include "services/ads/ads_manager.h"
#include "services/analytics_manager.h"

#include <cmath>
#include <exception>

namespace Quenmar::Ads {

using engine::logError;
using engine::logInfo;
using engine::logWarning;

namespace {

void resetPacing() {
    if (AdCounterManager* counter = AdCounterManager::Instance()) counter->ResetTimer();
}

}  // namespace

bool FullScreenAdController::rewardedKind() const {
    return format_.format == platform::AdFormat::Rewarded ||
           format_.format == platform::AdFormat::RewardedInterstitial;
}

void FullScreenAdController::LoadAd() {
    if (format_.format == platform::AdFormat::AppOpen) logInfo("AppOpenAdController: LoadAd method called");
    if (_ad) DestroyAd();
    if (format_.format == platform::AdFormat::AppOpen)
        logInfo("{}{}", format_.loadStart, _adUnitId);
    else
        logInfo("{}", format_.loadStart);
    auto* network = world().service<platform::AdvertNetwork>();
    AdsManager* ads = AdsManager::Instance();
    if (!network || !ads) {
        logError("{}: no advert network to load from", platform::toString(format_.format));
        return;
    }
    engine::Ref<FullScreenAdController> self = *this;
    network->loadFullScreen(
        format_.format, _adUnitId, ads->GetAdRequest(),
        [self](std::shared_ptr<platform::FullScreenAd> ad, std::optional<platform::AdError> error) {
            if (self) self->loaded(std::move(ad), error);
        });
}

void FullScreenAdController::loaded(std::shared_ptr<platform::FullScreenAd> ad,
                                    const std::optional<platform::AdError>& error) {
    if (error) {
        logError("{}", fmt::format(fmt::runtime(format_.loadError), error->message));
        RetryLoadAd();
        return;
    }
    if (!ad) {
        logError("{}", format_.neither);
        RetryLoadAd();
        return;
    }
    logInfo("{}", fmt::format(fmt::runtime(format_.loaded), ad->responseInfo()));
    // A retry that was already scheduled may complete after another load: keep one advert.
    if (_ad) DestroyAd();
    _ad = std::move(ad);
    retryAttempt = 0;
    RegisterEventHandlers(*_ad);
}

void FullScreenAdController::RetryLoadAd() {
    if (retryAttempt > maxRetryCount - 1) {
        logError("Max retry attempts reached. Stopping retries.");
        return;
    }
    retryAttempt += 1;
    const float delay = initialRetryDelay * std::pow(2.0f, static_cast<float>(retryAttempt));
    logInfo("{}", fmt::format(fmt::runtime(format_.retry), delay, retryAttempt));
    invoke(&FullScreenAdController::LoadAd, delay);
}

void FullScreenAdController::RegisterEventHandlers(platform::FullScreenAd& ad) {
    engine::Ref<FullScreenAdController> self = *this;
    ad.onPaid = [self](const platform::AdValue& v) {
        if (self) self->paid(v);
    };
    ad.onImpression = [self] {
        if (self) self->impression();
    };
    ad.onClosed = [self] {
        if (self) self->closed();
    };
    ad.onFailedToOpen = [self](const platform::AdError& e) {
        if (self) self->failedToOpen(e);
    };
}

void FullScreenAdController::paid(const platform::AdValue& value) {
    logInfo("{}", fmt::format(fmt::runtime(format_.paid), value.valueMicros, value.currencyCode));
    resetPacing();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (analytics && analytics->AnalyticsInitialized())
        analytics->SendCustomEvent(std::string(format_.eventName));
}

void FullScreenAdController::impression() {
    resetPacing();
    logInfo("{}", format_.impression);
}

void FullScreenAdController::closed() {
    showing_ = false;
    resetPacing();
    logInfo("{}", format_.closed);
    LoadAd();
}

void FullScreenAdController::failedToOpen(const platform::AdError& error) {
    showing_ = false;
    logError("{}", fmt::format(fmt::runtime(format_.failedToOpen), error.message));
    RetryLoadAd();
    if (rewardedKind()) callFailure();
}

bool FullScreenAdController::CanShowAd() const {
    return _ad && _ad->canShow();
}

void FullScreenAdController::DestroyAd() {
    if (!_ad) return;
    logInfo("{}", format_.destroy);
    _ad->destroy();
    _ad.reset();
    showing_ = false;
}

void FullScreenAdController::LogResponseInfo() const {
    if (_ad)
        logInfo("{}", fmt::format(fmt::runtime(format_.responseInfo), _ad->responseInfo()));
    else
        logInfo("{}", format_.noResponseInfo);
}

void FullScreenAdController::showPlain() {
    if (CanShowAd()) {
        logInfo("{}", format_.showing);
        showing_ = true;
        _ad->show();
        return;
    }
    if (format_.format == platform::AdFormat::AppOpen) {
        logWarning("{}", format_.notReady);
        return;
    }
    RetryLoadAd();
    logError("{}", format_.notReady);
}

void FullScreenAdController::showRewarded(AdCallback onSuccess, AdCallback onFailure) {
    if (onSuccess) onSuccessCallback = std::move(onSuccess);
    if (onFailure) onFailureCallback = std::move(onFailure);
    if (CanShowAd()) {
        if (!format_.showing.empty()) logInfo("{}", format_.showing);
        engine::Ref<FullScreenAdController> self = *this;
        showing_ = true;
        _ad->show([self](const platform::AdReward& reward) {
            if (self) self->rewardEarned(reward);
        });
        return;
    }
    logError("{}", format_.notReady);
    RetryLoadAd();
    try {
        resetPacing();
        callFailure();
    } catch (const std::exception& e) {
        logError("Exception in onFailure callback: {}", e.what());
    }
}

void FullScreenAdController::rewardEarned(const platform::AdReward& reward) {
    if (format_.format == platform::AdFormat::Rewarded)
        logInfo("{}", fmt::format(fmt::runtime(format_.rewarded), reward.amount, reward.type));
    else
        logInfo("{}", format_.rewarded);
    try {
        resetPacing();
        if (onSuccessCallback && !onSuccessCallback())
            logInfo("{} reward callback dropped: its component is gone.", platform::toString(format_.format));
    } catch (const std::exception& e) {
        logError("Exception in onSuccess callback: {}", e.what());
    }
}

void FullScreenAdController::callFailure() {
    try {
        if (onFailureCallback && !onFailureCallback())
            logInfo("{} failure callback dropped: its component is gone.",
                    platform::toString(format_.format));
    } catch (const std::exception& e) {
        logError("Exception in onFailure callback: {}", e.what());
    }
}

}  // namespace Quenmar::Ads
