#pragma once

#include "platform/advert_network.h"

#include <string_view>

namespace Quenmar::Ads {

/// What tells one full-screen format from another: its network format, unit and log texts.
/// A text with {} takes the error, response or value that the event gives.
struct FullScreenFormat {
    platform::AdFormat format;
    std::string_view defaultUnitId;
    std::string_view destroy;
    std::string_view loadStart;  ///< the app-open text is followed by the unit identifier
    std::string_view loadError;  ///< {} the error
    std::string_view loaded;     ///< {} the response information
    std::string_view neither;
    std::string_view paid;       ///< {} value, {} currency
    std::string_view eventName;  ///< analytics event of each paid event
    std::string_view impression;
    std::string_view closed;
    std::string_view failedToOpen;  ///< {} the error
    std::string_view showing;       ///< empty: no log
    std::string_view notReady;
    std::string_view retry;           ///< {} delay, {} attempt
    std::string_view rewarded;        ///< reward log, rewarded kinds only
    std::string_view responseInfo;    ///< {} the held advert's response information
    std::string_view noResponseInfo;  ///< nothing held
};

extern const FullScreenFormat kAppOpenFormat;
extern const FullScreenFormat kInterstitialFormat;
extern const FullScreenFormat kRewardedFormat;
extern const FullScreenFormat kRewardedInterstitialFormat;

/// The two banner-sized views.
struct BannerFormat {
    platform::AdFormat format;
    std::string_view defaultUnitId;
    platform::AdSize size;
    std::string_view creating;
    std::string_view created;
    std::string_view loading;
    std::string_view loadedLog;  ///< followed by the response information
    std::string_view paid;       ///< {} value, {} currency
    std::string_view eventName;
    std::string_view showing;
    std::string_view hiding;
    std::string_view destroy;
    bool hideBeforeLog;  ///< the banner hides, then logs; the medium rectangle logs first
};

extern const BannerFormat kBannerFormat;
extern const BannerFormat kMrecFormat;

}  // namespace Quenmar::Ads
