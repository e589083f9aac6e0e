#pragma once

#include "services/ads/ad_callback.h"

#include <string>

namespace Korvath {

// The race's calls into the advert, pacing, remote-configuration and popup services, each
// tested for the service's presence and its remote switch where the race asks for one.

bool bannerAdvertsAllowed();
bool interstitialAdvertsAllowed();
void showBannerAdvert();
void hideBannerAdvert();
/// The pause menu's interstitial, straight from the advert service.
void showInterstitialAdvert();
/// The finish's interstitial, through the pacing service and its 3-2-1 overlay.
void showFinishInterstitial();
bool rewardedAdvertAvailable();
/// The callbacks are bound to their component and dropped once it has gone.
void showRewardedAdvert(AdCallback onSuccess, AdCallback onFailure);
void showInfoPopup(const std::string& heading, const std::string& info);

}  // namespace Korvath
