/*
 * Defines one constant record per advert format, so that code shared between formats can take its
 * unit, log texts and analytics event name from data. The four full-screen records have one layout
 * and the two banner-sized records another. BannerViewControllerBase keeps a reference to its
 * record, which holds because these objects and the literals behind their text views last for the
 * whole program. It expands the paid text at run time, so a placeholder too many compiles but
 * throws when the line is logged, while one too few silently drops a value.
 */
#include "services/ads/ad_formats.h"

namespace Quenmar::Ads {

using platform::AdFormat;

// Unit identifiers default to the house network's sample units; designers set real ones.
const FullScreenFormat kAppOpenFormat{
    .format = AdFormat::AppOpen,
    .defaultUnitId = "house-sample/app-open",
    .destroy = "Destroying app open ad.",
    .loadStart = "Loading app open ad for Ad Unit: ",
    .loadError = "App open ad failed to load an ad with error : {}",
    .loaded = "App open ad loaded successfully. Response: {}",
    .neither = "Unexpected error: App open ad load event fired with null ad and null error.",
    .paid = "AppOpen ad paid {} {}.",
    .eventName = "appopen_impression",
    .impression = "App open ad recorded an impression.",
    .closed = "App open ad full screen content closed.",
    .failedToOpen = "App open ad failed to open full screen content with error: {}",
    .showing = "Showing app open ad.",
    .notReady = "App open ad is not ready or cannot show.",
    .retry = "Retrying to load app open ad in {} seconds. Attempt: {}",
    .rewarded = "",
    .responseInfo = "App Open Ad Response Info: {}",
    .noResponseInfo = "No app open ad to log response info.",
};

// The retry text takes the delay first and the attempt second: with 4 and 2 it reads "Retrying to
// load interstitial ad in 4 seconds. Attempt: 2". A reworded text has to keep that order. The
// event name is plain ad_impression, while the other five records put their format in front, so
// reports that group by prefix need a separate case for it.
const FullScreenFormat kInterstitialFormat{
    .format = AdFormat::Interstitial,
    .defaultUnitId = "house-sample/interstitial",
    .destroy = "Destroying interstitial ad.",
    .loadStart = "Loading interstitial ad.",
    .loadError = "Interstitial ad failed to load an ad with error : {}",
    .loaded = "Interstitial ad loaded with response : {}",
    .neither = "Unexpected error: Interstitial load event fired with null ad and null error.",
    .paid = "Interstitial ad paid {} {}.",
    .eventName = "ad_impression",
    .impression = "Interstitial ad recorded an impression.",
    .closed = "Interstitial ad full screen content closed.",
    .failedToOpen = "Interstitial ad failed to open full screen content with error : {}",
    .showing = "Showing interstitial ad.",
    .notReady = "Interstitial ad is not ready yet.",
    .retry = "Retrying to load interstitial ad in {} seconds. Attempt: {}",
    .rewarded = "",
    .responseInfo = "Interstitial Ad Response Info: {}",
    .noResponseInfo = "No interstitial ad to log response info.",
};

// The reward text here has two placeholders, while the app-open and interstitial records leave it
// empty because they grant no reward. The paid text begins with "Reward ad" and the other texts
// with "Rewarded ad" or a verb, so a log search for "Rewarded ad" does not find the paid lines.
const FullScreenFormat kRewardedFormat{
    .format = AdFormat::Rewarded,
    .defaultUnitId = "house-sample/rewarded",
    .destroy = "Destroying rewarded ad.",
    .loadStart = "Loading rewarded ad.",
    .loadError = "Rewarded ad failed to load an ad with error : {}",
    .loaded = "Rewarded ad loaded with response : {}",
    .neither = "Unexpected error: Rewarded load event fired with null ad and null error.",
    .paid = "Reward ad paid {} {}.",
    .eventName = "rewarded_impression",
    .impression = "Rewarded ad recorded an impression.",
    .closed = "Rewarded ad full screen content closed.",
    .failedToOpen = "Rewarded ad failed to open full screen content with error : {}",
    .showing = "Showing rewarded ad.",
    .notReady = "Rewarded ad is not ready yet.",
    .retry = "Retrying to load rewarded ad in {} seconds. Attempt: {}",
    .rewarded = "Rewarded ad granted a reward: {} {}",
    .responseInfo = "Rewarded Ad Response Info: {}",
    .noResponseInfo = "No rewarded ad to log response info.",
};

// The empty showing text means that no line is logged when this advert is shown. The reward text
// has no placeholder, unlike the rewarded record's, so it reads the same whatever was granted. Its
// paid lines begin with "Rewarded_Init", which a log search has to use.
const FullScreenFormat kRewardedInterstitialFormat{
    .format = AdFormat::RewardedInterstitial,
    .defaultUnitId = "house-sample/rewarded-interstitial",
    .destroy = "Destroying rewarded interstitial ad.",
    .loadStart = "Loading rewarded interstitial ad.",
    .loadError = "Rewarded interstitial ad failed to load an ad with error : {}",
    .loaded = "Rewarded interstitial ad loaded with response : {}",
    .neither = "Unexpected error: Rewarded interstitial load event fired with null ad and null error.",
    .paid = "Rewarded_Init ad paid {} {}.",
    .eventName = "rewarded_interstitial_impression",
    .impression = "Rewarded interstitial ad recorded an impression.",
    .closed = "Rewarded interstitial ad full screen content closed.",
    .failedToOpen = "Rewarded interstitial ad failed to open full screen content with error : {}",
    .showing = "",
    .notReady = "Rewarded interstitial ad is not ready yet.",
    .retry = "Retrying to load rewarded interstitial ad in {} seconds. Attempt: {}",
    .rewarded = "Rewarded interstitial ad rewarded",
    .responseInfo = "Rewarded Interstitial Ad Response Info: {}",
    .noResponseInfo = "No rewarded interstitial ad to log response info.",
};

// The paid text receives the value in micros, undivided: 1.5 USD arrives as 1500000 and is logged
// as "Banner ad paid 1500000 USD." The loaded text has no placeholder because the response
// information is appended to it, hence the space at its end. With hideBeforeLog true, a load logs
// the hiding line first and the loaded line second; the medium rectangle gives the reverse.
const BannerFormat kBannerFormat{
    .format = AdFormat::Banner,
    .defaultUnitId = "house-sample/banner",
    .size = platform::AdSize::banner(),
    .creating = "Creating banner view.",
    .created = "Banner view created.",
    .loading = "Loading banner ad.",
    .loadedLog = "Banner view loaded an ad with response : ",
    .paid = "Banner ad paid {} {}.",
    .eventName = "banner_impression",
    .showing = "Showing banner view.",
    .hiding = "Hiding banner view.",
    .destroy = "Destroying banner view.",
    .hideBeforeLog = true,
};

// The medium rectangle uses the banner's sample unit, as the network publishes no other.
const BannerFormat kMrecFormat{
    .format = AdFormat::MediumRectangle,
    .defaultUnitId = "house-sample/banner",
    .size = platform::AdSize::mediumRectangle(),
    .creating = "Creating MREC view.",
    .created = "MREC view created.",
    .loading = "Loading MREC ad.",
    .loadedLog = "MREC view loaded an ad with response : ",
    .paid = "Mrec ad paid {} {}.",
    .eventName = "mrec_impression",
    .showing = "Showing MREC view.",
    .hiding = "Hiding MREC view.",
    .destroy = "Destroying MREC view.",
    .hideBeforeLog = false,
};

}  // namespace Quenmar::Ads
