#pragma once

#include <string>
#include <string_view>

/// The remote configuration record: which advert formats run, the interstitial pacing and the
/// in-game connectivity panel. Its JSON form has the field names as keys, in this order.
struct GameDataConfig {
    bool isInternetPanel = true;
    bool isTimerAd = true;
    float timerValue = 60.0f;  ///< seconds between paced interstitials
    bool showBannerAd = true;
    bool showMrecAd = true;
    bool showAppOpenAds = false;
    bool showAppOpenAdsOnResume = true;
    bool showInterstitialAd = true;
    bool showRewardedInterstitialAd = true;

    /// The shortest and longest intervals a record may ask for: shorter ones would show adverts
    /// back to back.
    static constexpr float kMinTimerValue = 1.0f;
    static constexpr float kMaxTimerValue = 86400.0f;

    std::string toJson() const;
    /// A fresh record from the text alone; keys it lacks keep the constructor defaults, keys it
    /// does not know are ignored. Throws std::runtime_error with the reason when the text is no
    /// JSON object, too large or too deep, a field has the wrong type, or timerValue is out of range.
    static GameDataConfig fromJson(std::string_view text);

    bool operator==(const GameDataConfig&) const = default;
};
