#include "race/advert_calls.h"

// The advert, pacing, analytics and popup services are built beside the race; until they are in
// the build these calls are compiled out and the race runs as it does without the services.
#if defined(KORVATH_RACE_SERVICES)
#include "services/ads/ad_counter_manager.h"
#include "services/ads/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/info_popup.h"
#endif

namespace Korvath {

#if defined(KORVATH_RACE_SERVICES)

bool bannerAdvertsAllowed() {
    return AnalyticsManager::Instance && AnalyticsManager::Instance->_GameData.showBannerAd &&
           AdsManager::Instance;
}

bool interstitialAdvertsAllowed() {
    return AnalyticsManager::Instance && AnalyticsManager::Instance->_GameData.showInterstitialAd;
}

void showBannerAdvert() {
    if (AdsManager::Instance) AdsManager::Instance->ShowBannerAd();
}

void hideBannerAdvert() {
    if (AdsManager::Instance) AdsManager::Instance->HideBannerAd();
}

void showInterstitialAdvert() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
}

void showFinishInterstitial() {
    if (AdCounterManager::Instance) AdCounterManager::Instance->ShowInterstitial();
}

bool rewardedAdvertAvailable() {
    return AdsManager::Instance && AdsManager::Instance->IsRewardedAvailable();
}

void showRewardedAdvert(std::function<void()> onSuccess, std::function<void()> onFailure) {
    if (AdsManager::Instance)
        AdsManager::Instance->ShowRewardedAd(std::move(onSuccess), std::move(onFailure));
}

void showInfoPopup(const std::string& heading, const std::string& info) {
    if (InfoPopup::Instance) InfoPopup::Instance->ShowInfo(heading, info);
}

#else

bool bannerAdvertsAllowed() {
    return false;
}
bool interstitialAdvertsAllowed() {
    return false;
}
void showBannerAdvert() {}
void hideBannerAdvert() {}
void showInterstitialAdvert() {}
void showFinishInterstitial() {}
bool rewardedAdvertAvailable() {
    return false;
}
void showRewardedAdvert(std::function<void()>, std::function<void()> onFailure) {
    if (onFailure) onFailure();
}
void showInfoPopup(const std::string&, const std::string&) {}

#endif

}  // namespace Korvath
