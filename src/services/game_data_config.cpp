#include "services/game_data_config.h"

#include "platform/bounded_json.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace {

using nlohmann::json;

void readBool(const json& doc, const char* key, bool& field) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_boolean()) throw std::runtime_error(fmt::format("'{}' must be true or false", key));
    field = it->get<bool>();
}

}  // namespace

std::string GameDataConfig::toJson() const {
    // ordered_json keeps the declaration order of the keys.
    nlohmann::ordered_json doc;
    doc["isInternetPanel"] = isInternetPanel;
    doc["isTimerAd"] = isTimerAd;
    doc["timerValue"] = timerValue;
    doc["showBannerAd"] = showBannerAd;
    doc["showMrecAd"] = showMrecAd;
    doc["showAppOpenAds"] = showAppOpenAds;
    doc["showAppOpenAdsOnResume"] = showAppOpenAdsOnResume;
    doc["showInterstitialAd"] = showInterstitialAd;
    doc["showRewardedInterstitialAd"] = showRewardedInterstitialAd;
    return doc.dump();
}

GameDataConfig GameDataConfig::fromJson(std::string_view text) {
    std::string error;
    auto doc = platform::parseBoundedJson(text, {.maxBytes = 16 * 1024, .maxDepth = 4}, error);
    if (!doc) throw std::runtime_error(error);
    if (!doc->is_object()) throw std::runtime_error("GameData is not a JSON object");
    GameDataConfig c;
    readBool(*doc, "isInternetPanel", c.isInternetPanel);
    readBool(*doc, "isTimerAd", c.isTimerAd);
    if (auto it = doc->find("timerValue"); it != doc->end()) {
        if (!it->is_number()) throw std::runtime_error("'timerValue' must be a number");
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < kMinTimerValue || v > kMaxTimerValue)
            throw std::runtime_error(fmt::format("'timerValue' {} is outside {} to {} seconds", v,
                                                 kMinTimerValue, kMaxTimerValue));
        c.timerValue = static_cast<float>(v);
    }
    readBool(*doc, "showBannerAd", c.showBannerAd);
    readBool(*doc, "showMrecAd", c.showMrecAd);
    readBool(*doc, "showAppOpenAds", c.showAppOpenAds);
    readBool(*doc, "showAppOpenAdsOnResume", c.showAppOpenAdsOnResume);
    readBool(*doc, "showInterstitialAd", c.showInterstitialAd);
    readBool(*doc, "showRewardedInterstitialAd", c.showRewardedInterstitialAd);
    return c;
}
