#pragma once

#include "engine/core/colour.h"
#include "engine/core/handle.h"
#include "platform/advert_network.h"
#include "platform/consent_module.h"
#include "platform/main_thread_queue.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
class Object;
}  // namespace engine

namespace platform {

/// One house advert: a car of the game on one of its tracks.
struct HouseCreative {
    std::string car;
    std::string track;
    engine::Colour paint;
    engine::Colour sky;
    engine::Colour ground;
    float bodyLength = 0.62f;  ///< fraction of the picture's width
    float roofHeight = 0.5f;   ///< cabin height relative to the body's
};

/// The shipped cars and tracks, one creative each.
std::vector<HouseCreative> defaultHouseCreatives();

/// An advert network of our own that serves house adverts of the game, drawn with the UI in all
/// six formats. Loads complete after loadSeconds of real time. A full-screen advert has a close
/// button and covers the game as another activity covers an app on a phone: the pause
/// notification, then the game stands still (World::setSuspended) until the close brings it back
/// with the resume notification, and the advert's closed event follows on the next frame. A
/// rewarded one grants its reward after a visible count of rewardSeconds and may be closed before
/// without reward. Every paid event reports a value of 0. Tests script failures through the
/// public fields and calls below.
class HouseAdNetwork final : public AdvertNetwork, private ConsentModule {
  public:
    /// Real seconds from a load request to its completion.
    double loadSeconds = 0.4;
    /// Real seconds a rewarded advert must be watched before it grants.
    double rewardSeconds = 3.0;
    /// Canvas sort order of the adverts, above every screen of the game.
    int sortOrder = 1000;
    std::vector<HouseCreative> creatives = defaultHouseCreatives();

    // Scripted failures.
    bool failInitialization = false;
    std::optional<std::string> consentUpdateError;
    std::optional<std::string> consentFormError;
    /// The next `count` loads of a format fail with `message` (or complete with neither advert
    /// nor error when `empty`).
    void failLoads(AdFormat format, int count, std::string message = "No fill.", bool empty = false);
    /// The next show of a format raises failed-to-open instead.
    void failNextOpen(AdFormat format, std::string message = "Advert expired.");

    HouseAdNetwork(engine::World& world, MainThreadQueue& queue);
    ~HouseAdNetwork() override;

    void setOptions(bool pauseAppDuringFullScreen, bool eventsOnMainThread) override;
    void setRequestConfiguration(const RequestConfiguration& configuration) override;
    void initialize(std::function<void(std::optional<InitializationStatus>)> onDone) override;
    void loadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                        LoadDone onDone) override;
    std::shared_ptr<BannerView> createBannerView(AdFormat format, const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    void openInspector(std::function<void(std::optional<AdError>)> onDone) override;
    ConsentModule& consent() override { return *this; }

    // What happened, for the inspector and tests.
    struct RequestRecord {
        AdFormat format;
        std::string unitId;
        AdRequest request;
    };
    const std::vector<RequestRecord>& requests() const;
    int requestCount(AdFormat format) const;
    /// The full-screen advert on screen, if any.
    std::optional<AdFormat> showing() const;
    /// Whether the advert on screen has granted its reward.
    bool rewardGranted() const;
    /// The close button of the advert on screen.
    void closeShown();
    bool consentFormVisible() const;
    /// The consent form's accept or decline button.
    void answerConsent(bool accept);
    void closeInspector();
    /// The root of everything this network draws.
    engine::Object* overlayRoot() const;

    struct State;

  private:
    // ConsentModule
    ConsentStatus status() const override;
    void update(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<AdError>)> onDone) override;
    void loadAndShowFormIfRequired(std::function<void(std::optional<AdError>)> onDone) override;
    bool canRequestAds() const override;

    std::shared_ptr<State> state_;
};

}  // namespace platform
