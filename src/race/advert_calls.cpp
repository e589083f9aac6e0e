/*
 * Forwards the race's advert and popup requests to the service singletons, testing each for
 * presence first. When a service is absent, queries return false and actions do nothing. The show
 * functions do not read the remote switches here, so a caller that wants them respected asks the
 * matching Allowed function first.
 */
#include "race/advert_calls.h"

#include "services/ad_counter_manager.h"
#include "services/ads/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/info_popup.h"

namespace Korvath {

bool bannerAdvertsAllowed() {
    return AnalyticsManager::Instance() && AnalyticsManager::Instance()->_gameData.showBannerAd &&
           AdsManager::Instance();
}

// Unlike the banner test, this does not ask for AdsManager, so true does not promise that
// showInterstitialAdvert has a service to call.
bool interstitialAdvertsAllowed() {
    return AnalyticsManager::Instance() && AnalyticsManager::Instance()->_gameData.showInterstitialAd;
}

void showBannerAdvert() {
    if (AdsManager::Instance()) AdsManager::Instance()->ShowBannerAd();
}

void hideBannerAdvert() {
    if (AdsManager::Instance()) AdsManager::Instance()->HideBannerAd();
}

void showInterstitialAdvert() {
    if (AdsManager::Instance()) AdsManager::Instance()->ShowInterstitialAd();
}

void showFinishInterstitial() {
    if (AdCounterManager::Instance()) AdCounterManager::Instance()->ShowInterstitial();
}

bool rewardedAdvertAvailable() {
    return AdsManager::Instance() && AdsManager::Instance()->IsRewardedAvailable();
}

// Without the service neither callback is called, so a caller that waits for one should ask
// rewardedAdvertAvailable first.
void showRewardedAdvert(AdCallback onSuccess, AdCallback onFailure) {
    if (AdsManager::Instance())
        AdsManager::Instance()->ShowRewardedAd(std::move(onSuccess), std::move(onFailure));
}

void showInfoPopup(const std::string& heading, const std::string& info) {
    if (InfoPopup::Instance()) InfoPopup::Instance()->ShowInfo(heading, info);
}

}  // namespace Korvath
