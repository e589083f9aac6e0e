/*
 * Gives the service tests a running world with a real HTTP client, preferences in a scratch
 * folder, and a record of the log. ServicesWorld registers its plumbing with the world on
 * construction; a test then calls buildServices where it needs the services, moves time with run
 * or runUntil, and inspects the public members. HTTP replies are handled only while frames run,
 * because polling hangs on the input stage of the frame. The log sink and the DataConstants flags
 * are shared by the whole process, so only one ServicesWorld should be alive at a time.
 */
#pragma once

#include "engine/core/log.h"
#include "engine/net/curl_transport.h"
#include "engine/net/http_client.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "engine/ui/ui_text.h"
#include "platform/house_ad_network.h"
#include "platform/http_analytics_backend.h"
#include "platform/main_thread_queue.h"
#include "platform/service_routes.h"
#include "services/ad_counter_manager.h"
#include "services/ads/ad_consent_controller.h"
#include "services/ads/ads_manager.h"
#include "services/ads/banner_view_controller.h"
#include "services/ads/full_screen_ad_controller.h"
#include "services/analytics_manager.h"
#include "services/data_constants.h"
#include "services/info_popup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

/// Lines the log received, for checks on what the services reported.
class LogCapture {
  public:
    LogCapture() {
        engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
            // The view does not own its characters, so the line is copied to outlast the call.
            lines.push_back({level, std::string(line)});
        });
    }
    // The sink holds a pointer to this object and must be gone before the object is.
    ~LogCapture() { engine::Log::setSink({}); }
    // A copy would not receive any lines, since the sink points to the original, and destroying
    // the copy would cut the original off.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Counts lines, not occurrences: a line that contains the text twice adds one.
    int count(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.text.find(text) != std::string::npos;
        return n;
    }
    bool has(std::string_view text) const { return count(text) > 0; }
    bool has(engine::LogLevel level, std::string_view text) const {
        for (const auto& l : lines)
            if (l.level == level && l.text.find(text) != std::string::npos) return true;
        return false;
    }

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
};

/// A world with real HTTP, saved settings, the house advert network and the four service
/// singletons built as the first scene builds them.
class ServicesWorld {
  public:
    explicit ServicesWorld(std::string servicesBase = "http://127.0.0.1:9")
        : http(std::make_unique<engine::CurlTransport>()),
          prefs(folder.path()),
          routes(platform::ServiceRoutes::fromBase(servicesBase)),
          network(world, queue),
          backend(http, queue, routes) {
        // These flags are static and keep their values from one test to the next, so each world
        // starts by clearing them.
        DataConstants::skipNextAppOpenAd = false;
        DataConstants::isAppOpenAdOnStartDisplayed = false;
        world.provide(&http);
        world.provide(&prefs);
        world.provide(&routes);
        // The explicit type registers the object as the interface and not as the house network,
        // and the same goes for the backend on the next line.
        world.provide<platform::AdvertNetwork>(&network);
        world.provide<platform::AnalyticsBackend>(&backend);
        world.addStageHook(engine::FrameStage::Input, [this] { http.poll(); });
        queue.attach(world);
        // Adverts load without a delay and a reward takes one second, which keeps the number of
        // frames low.
        network.loadSeconds = 0.0;
        network.rewardSeconds = 1.0;
    }

    /// The service objects of the first scene, analytics first. `local` is the designer record.
    void buildServices(GameDataConfig local = {}) {
        world.build([&] {
            engine::Scene& s = world.activeScene();
            analytics = &s.createObject("Analytics").addComponent<AnalyticsManager>();
            analytics->_gameData = local;
            engine::Object& overlay = s.createObject("Ad Counter Overlay");
            counterOverlay = &overlay;
            adCounter = &overlay.addComponent<AD_Counter>();
            counterLabel = &overlay.addComponent<engine::UiText>();
            adCounter->CounterText = *counterLabel;
            // Switched off only after both components are attached and linked; the counter manager
            // gets the overlay in this inactive state.
            overlay.setActive(false);
            counter = &s.createObject("Ad Counter").addComponent<AdCounterManager>();
            counter->ViewAdMenuWithCounter = overlay;
            engine::Object& adsObject = s.createObject("Ads");
            ads = &adsObject.addComponent<AdsManager>();
            appOpen = &adsObject.addComponent<Quenmar::Ads::AppOpenAdController>();
            banner = &adsObject.addComponent<Quenmar::Ads::BannerViewController>();
            interstitial = &adsObject.addComponent<Quenmar::Ads::InterstitialAdController>();
            mrec = &adsObject.addComponent<Quenmar::Ads::MRECViewController>();
            rewarded = &adsObject.addComponent<Quenmar::Ads::RewardedAdController>();
            rewardedInterstitial = &adsObject.addComponent<Quenmar::Ads::RewardedInterstitialAdController>();
            consent = &adsObject.addComponent<Quenmar::Ads::AdConsentController>();
            // The references are set once all controllers exist. A new controller needs both a
            // component above and a link here.
            ads->_appOpenAdController = *appOpen;
            ads->_bannerViewController = *banner;
            ads->_interstitialViewController = *interstitial;
            ads->_mrecViewController = *mrec;
            ads->_rewardedViewController = *rewarded;
            ads->_rewardedInterstitialViewController = *rewardedInterstitial;
            ads->_consentController = *consent;
        });
    }

    /// Runs frames of dt seconds (real and game alike) for `seconds`.
    void run(double seconds, float dt = 0.1f) {
        // The tolerance keeps rounding in the summed time from adding a frame: run(1.0) with the
        // default step gives ten frames. Zero seconds gives none.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            world.frame(dt);
    }
    /// Runs frames until pred holds, at most maxFrames; gives real HTTP a moment between frames.
    bool runUntil(const std::function<bool()>& pred, int maxFrames = 600, float dt = 0.1f) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the loop to count the effect of the last frame. The defaults allow 60
        // seconds of game time and spend at least 1.2 seconds of real time asleep if the condition
        // never holds.
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            world.frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }

    // The order of these members matters, because they are built from top to bottom: prefs needs
    // the folder, network needs world and queue, and backend needs http, queue and routes.
    // Destruction runs the other way, so users go before what they use, and the log, being first,
    // still records what the others report on the way out.
    LogCapture log;
    engine::ScratchFolder folder{"korvath-services"};
    engine::World world;
    engine::HttpClient http;
    engine::Preferences prefs;
    // The world was given the address of this member, so a test can assign new routes in mid-run
    // to move the services to another host.
    platform::ServiceRoutes routes;
    platform::MainThreadQueue queue;
    platform::HouseAdNetwork network;
    platform::HttpAnalyticsBackend backend;

    // These pointers do not own anything; the objects belong to the scene.
    AnalyticsManager* analytics = nullptr;
    AdCounterManager* counter = nullptr;
    engine::Object* counterOverlay = nullptr;
    AD_Counter* adCounter = nullptr;
    engine::UiText* counterLabel = nullptr;
    AdsManager* ads = nullptr;
    Quenmar::Ads::AppOpenAdController* appOpen = nullptr;
    Quenmar::Ads::BannerViewController* banner = nullptr;
    Quenmar::Ads::InterstitialAdController* interstitial = nullptr;
    Quenmar::Ads::MRECViewController* mrec = nullptr;
    Quenmar::Ads::RewardedAdController* rewarded = nullptr;
    Quenmar::Ads::RewardedInterstitialAdController* rewardedInterstitial = nullptr;
    Quenmar::Ads::AdConsentController* consent = nullptr;
};

}  // namespace services_test
