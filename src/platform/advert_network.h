#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ConsentModule;

enum class AdFormat : std::uint8_t {
    AppOpen,
    Banner,
    Interstitial,
    MediumRectangle,
    Rewarded,
    RewardedInterstitial
};
inline constexpr int kAdFormatCount = 6;
const char* toString(AdFormat format);

/// Where a banner view sits on the screen; the numbers are the designers' values.
enum class AdPosition : std::uint8_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// Size of a banner view in density-independent pixels (canvas units at 720 lines).
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize banner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
};

/// One advert request. Extras are key-value pairs the network reads ("npa" = "1" asks for
/// non-personalised adverts).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdError {
    std::string message;
};

/// A paid event: what the impression earned, in millionths of the currency unit.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

struct AdReward {
    double amount = 0.0;
    std::string type;
};

/// A loaded full-screen advert. The network raises its events on the main thread, from its own
/// frame step, never from inside a call of the game.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual bool canShow() const = 0;
    /// Shows the advert; the rewarded formats call onReward once the user has earned it.
    virtual void show(std::function<void(const AdReward&)> onReward = {}) = 0;
    /// After this no event is raised and the advert cannot show.
    virtual void destroy() = 0;
    virtual std::string responseInfo() const = 0;

    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToOpen;
};

/// A banner-sized view, created once and loaded with requests; hidden or shown on request.
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
    virtual void destroy() = 0;
    virtual std::string responseInfo() const = 0;

    std::function<void()> onLoaded;
    std::function<void(const AdValue&)> onPaid;
};

enum class AdapterState : std::uint8_t { NotReady, Ready };
const char* toString(AdapterState state);

struct AdapterStatus {
    std::string name;
    AdapterState state = AdapterState::NotReady;
};

/// What initialisation reports: every mediation adapter with its state, in the network's order.
struct InitializationStatus {
    std::vector<AdapterStatus> adapters;
};

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

/// The advertising network as the game uses it. Every completion runs later on the main thread.
class AdvertNetwork {
  public:
    virtual ~AdvertNetwork() = default;

    /// pauseAppDuringFullScreen: the app hears a pause while a full-screen advert covers it.
    /// eventsOnMainThread: completions and events are raised on the main thread.
    virtual void setOptions(bool pauseAppDuringFullScreen, bool eventsOnMainThread) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;
    /// Completes with a status, or with none when initialisation failed.
    virtual void initialize(std::function<void(std::optional<InitializationStatus>)> onDone) = 0;

    using LoadDone = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
    virtual void loadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                                LoadDone onDone) = 0;
    virtual std::shared_ptr<BannerView> createBannerView(AdFormat format, const std::string& unitId,
                                                         AdSize size, AdPosition position) = 0;

    /// Opens the on-device inspector of every format's state.
    virtual void openInspector(std::function<void(std::optional<AdError>)> onDone) = 0;

    virtual ConsentModule& consent() = 0;
};

}  // namespace platform
