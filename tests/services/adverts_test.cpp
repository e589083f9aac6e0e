/*
 * Drives the advert manager, its controllers, the pacing counter and the consent step against a
 * scripted advert network, in a world whose frames the tests advance by hand. A test builds
 * Adverts, scripts failures or consent answers, calls boot to initialise and load, then shows and
 * closes adverts and checks the network's state, the log and the counter. Failures meant for the
 * first loads must be scripted before boot, because boot already sends those requests. Reactions
 * to a show or a close may need frames to arrive, hence the short runs after each step.
 */
#include "platform/services_endpoint.h"
#include "services_fixture.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace services_test {
namespace {

using platform::AdFormat;

/// The services world with adverts started and their first loads done.
struct Adverts : ServicesWorld {
    // Switches in local are taken up by the time this returns, so a test must pass them here;
    // changing isTimerAd afterwards has no effect. No test here starts a server at the default
    // base.
    explicit Adverts(GameDataConfig local = {}, std::string base = "http://127.0.0.1:9")
        : ServicesWorld(std::move(base)) {
        buildServices(local);
        world.frame(0.02f);
    }
    // Returns void because ASSERT needs that; a failure ends boot, not the calling test. The
    // closing 0.1 s lets the first loads finish.
    void boot() {
        ads->BootStart();
        ASSERT_TRUE(runUntil([&] { return ads->initializationState() == true; }, 50, 0.02f));
        run(0.1, 0.02f);
    }
    // The advert must already be on screen. The run before closing lets its impression arrive, and
    // the run after it lets the resume frame pass and the closed event follow.
    void showAndClose(AdFormat format) {
        ASSERT_EQ(network.showing(), format);
        run(0.1, 0.02f);
        network.closeShown();
        run(0.1, 0.02f);
    }
};

TEST(AdvertRetries, AFormatThatNeverLoadsBacksOffEightTimesThenStops) {
    // No pacing: its rewarded interstitial would cover the game, and the game stands still under it.
    GameDataConfig local;
    local.isTimerAd = false;
    Adverts a(local);
    // Far more failures than the nine requests expected, so no load succeeds and the ladder is
    // never reset.
    a.network.failLoads(AdFormat::Interstitial, 1000);
    a.boot();
    // The first request went out during boot, so the first gap is measured from the end of boot.
    std::vector<double> at{a.world.time().time};
    int seen = a.network.requestCount(AdFormat::Interstitial);
    ASSERT_EQ(seen, 1);
    // 6000 frames of 0.25 s cover 1500 s, enough for the eight waits, which add up to 4 + 8 + ...
    // + 512 = 1020 s.
    for (int i = 0; i < 1500 * 4; ++i) {
        a.world.frame(0.25f);
        if (int n = a.network.requestCount(AdFormat::Interstitial); n != seen) {
            seen = n;
            at.push_back(a.world.time().time);
        }
    }
    // One first request plus eight retries.
    ASSERT_EQ(at.size(), 9u);
    // The wait before retry i is 2 * 2^i seconds: 4 for the first, 512 for the eighth. The
    // tolerance of 0.3 allows for a request being noticed up to one 0.25 s frame late.
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 2.0 * std::pow(2.0, static_cast<double>(i)), 0.3) << "retry " << i;
    EXPECT_EQ(a.log.count("Max retry attempts reached. Stopping retries."), 1);
    EXPECT_TRUE(a.log.has("Retrying to load interstitial ad in 4 seconds. Attempt: 1"));
}

TEST(AdvertRetries, ASuccessResetsTheLadderAndRetriesWaitInGameTime) {
    Adverts a;
    a.network.failLoads(AdFormat::Rewarded, 3);
    a.boot();
    // The load in boot and the retries after 4 and 8 s fail; the one after a further 16 s
    // succeeds, which makes four requests. The extra second absorbs frame rounding.
    a.run(4 + 8 + 16 + 1.0, 0.25f);
    ASSERT_TRUE(a.rewarded->CanShowAd());
    EXPECT_EQ(a.network.requestCount(AdFormat::Rewarded), 4);
    EXPECT_EQ(a.rewarded->retryAttempt, 0);

    // A failure to open, not to load, also starts the ladder, and from its first step because the
    // success had set the attempt back to 0.
    a.network.failNextOpen(AdFormat::Rewarded);
    a.ads->ShowRewardedAd({}, {});
    a.run(0.1, 0.02f);
    EXPECT_EQ(a.rewarded->retryAttempt, 1);
    const int before = a.network.requestCount(AdFormat::Rewarded);
    a.world.time().timeScale = 0.0f;  // a paused race holds the retry
    // Ten seconds would be well past the 4 s wait if it ran in real time.
    a.run(10.0);
    EXPECT_EQ(a.network.requestCount(AdFormat::Rewarded), before);
    a.world.time().timeScale = 1.0f;
    a.run(4.1);
    EXPECT_EQ(a.network.requestCount(AdFormat::Rewarded), before + 1);
}

TEST(AdvertPacing, TheIntervalRaisesTheOverlayThenTheInterstitialAndTheReturnSkipsAppOpen) {
    Adverts a;
    a.boot();
    ASSERT_TRUE(a.counter->isTimerRunning);
    // The interval is 60 s, so the overlay must not be up yet.
    a.run(59.0, 0.1f);
    EXPECT_FALSE(a.counterOverlay->activeSelf());

    // A paused game holds the countdown.
    a.world.time().timeScale = 0.0f;
    const float held = a.counter->currentCounter;
    a.run(30.0);
    EXPECT_FLOAT_EQ(a.counter->currentCounter, held);
    a.world.time().timeScale = 1.0f;

    ASSERT_TRUE(a.runUntil([&] { return a.counterOverlay->activeSelf(); }, 30));
    EXPECT_EQ(a.counterLabel->text, "SHOWING AD : 3");
    EXPECT_FALSE(a.counter->isTimerRunning);
    // The overlay runs in real time, so it ends while the game is paused too.
    a.world.time().timeScale = 0.0f;
    // Three labels pass in little over half a second: 3 at the start, 1 after 0.45 s, and the
    // overlay is gone by 0.65 s.
    a.run(0.45, 0.05f);
    EXPECT_EQ(a.counterLabel->text, "SHOWING AD : 1");
    a.run(0.2, 0.05f);
    EXPECT_FALSE(a.counterOverlay->activeSelf());
    EXPECT_EQ(a.network.showing(), AdFormat::Interstitial);
    EXPECT_TRUE(a.world.applicationPaused());
    a.world.time().timeScale = 1.0f;

    // Closing the interstitial brings the app back, which would normally ask for an app-open
    // advert. An unchanged request count shows that the loaded one was not used up and replaced.
    const int appOpenRequests = a.network.requestCount(AdFormat::AppOpen);
    a.showAndClose(AdFormat::Interstitial);
    EXPECT_FALSE(a.world.applicationPaused());
    EXPECT_EQ(a.log.count("app-open advert skipped once"), 1);
    EXPECT_FALSE(a.log.has("Showing app open ad."));
    EXPECT_EQ(a.network.requestCount(AdFormat::AppOpen), appOpenRequests);
    EXPECT_TRUE(a.counter->isTimerRunning);
    // The count begins again from 60 instead of going on from the expired value; only the short
    // runs around the close have come off it.
    EXPECT_GT(a.counter->currentCounter, 59.0f);
}

TEST(AdvertPacing, ExpiryWithNothingReadyStartsTheIntervalAgain) {
    Adverts a;
    a.network.failLoads(AdFormat::Interstitial, 1000);
    a.network.failLoads(AdFormat::RewardedInterstitial, 1000);
    a.boot();
    // Half a second past the interval. With neither format loaded there is no overlay, and the new
    // count has lost less than a second.
    a.run(60.5, 0.1f);
    EXPECT_FALSE(a.counterOverlay->activeSelf());
    EXPECT_TRUE(a.counter->isTimerRunning);
    EXPECT_GT(a.counter->currentCounter, 59.0f);
}

TEST(AdvertPacing, SwitchesAreCopiedBeforeTheFetch) {
    GameDataConfig local;
    local.isTimerAd = false;
    Adverts a(local);
    a.analytics->_gameData.isTimerAd = true;  // as a later fetch would
    a.analytics->_gameData.timerValue = 5.0f;
    a.boot();
    // Two settings changed after construction behave differently: timerValue is read at each reset
    // and gives 5, while isTimerAd was copied earlier and stays off. The counter therefore still
    // reads 5 after 20 s, four times that interval.
    a.counter->ResetTimer();
    a.run(20.0);
    EXPECT_FALSE(a.counterOverlay->activeSelf());
    EXPECT_FLOAT_EQ(a.counter->currentCounter, 5.0f);  // restarts read the live interval
}

/// The game under the adverts: counts its frame calls and writes the app's pause and resume.
struct GameProbe : engine::Component {
    int steps = 0;
    int updates = 0;
    // Kept as a sequence, so a comparison catches a repeated or misplaced call as well as a lost
    // one.
    std::vector<std::string> heard;
    void fixedUpdate() override { ++steps; }
    void update() override { ++updates; }
    void onApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

TEST(AdvertCover, TheGameStandsStillUnderAnAdvertAndHearsTheResumeAFrameBeforeTheClose) {
    Adverts a;
    a.boot();
    auto& game = a.world.activeScene().createObject("Race").addComponent<GameProbe>();
    a.run(1.0, 0.02f);
    a.ads->ShowInterstitialAd();
    ASSERT_EQ(a.network.showing(), AdFormat::Interstitial);
    // No frame has run since the show call, so the pause is delivered within it.
    EXPECT_EQ(game.heard, (std::vector<std::string>{"pause"}));
    a.run(0.1, 0.02f);  // its impression restarts the pacing timer
    ASSERT_TRUE(a.counter->isTimerRunning);
    const float counter = a.counter->currentCounter;
    const int steps = game.steps, updates = game.updates;
    const double gameTime = a.world.time().time;

    // Thirty seconds of frames under the advert must move nothing: not the counter, the fixed
    // steps, the updates or the game clock.
    a.run(30.0, 0.1f);
    EXPECT_FLOAT_EQ(a.counter->currentCounter, counter) << "the pacing timer counted under the advert";
    EXPECT_EQ(game.steps, steps);
    EXPECT_EQ(game.updates, updates);
    EXPECT_EQ(a.world.time().time, gameTime);

    const char* closed = "Interstitial ad full screen content closed.";
    // Closing delivers the resume at once, but the closed event waits for the next frame, so game
    // code hears the resume first.
    a.network.closeShown();
    EXPECT_EQ(game.heard, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(a.log.has(closed)) << "the closed event came before the resume's frame ended";
    a.world.frame(0.02f);
    EXPECT_TRUE(a.log.has(closed));
    EXPECT_EQ(game.steps, steps + 1) << "the game carries on from where it stood";
    EXPECT_NEAR(a.world.time().time, gameTime + 0.02, 1e-5);
    a.run(1.0, 0.02f);
    EXPECT_TRUE(a.counter->isTimerRunning);
    // Only the second after the close comes off the 60; the 30 s under the advert do not.
    EXPECT_NEAR(a.counter->currentCounter, 60.0f - 1.0f, 0.05f);
}

TEST(AdvertCover, AfterEveryFullScreenAdvertThePacingCountsAgain) {
    struct Case {
        const char* name;
        AdFormat format;
        std::function<void(Adverts&)> show;
    };
    const Case cases[] = {
        // The return from an app-open advert asks for another, which finds the first still on
        // screen: its close must still restart the count.
        {"app-open", AdFormat::AppOpen, [](Adverts& a) { a.ads->ShowAppOpenAd(); }},
        {"interstitial", AdFormat::Interstitial, [](Adverts& a) { a.ads->ShowInterstitialAd(); }},
        {"rewarded", AdFormat::Rewarded, [](Adverts& a) { a.ads->ShowRewardedAd({}, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Adverts a;
        a.boot();
        c.show(a);
        ASSERT_EQ(a.network.showing(), c.format);
        // Time under the advert must not count: after 0.5 s here and 2 s past the close, the
        // counter is expected near 58, not 57.5.
        a.run(0.5, 0.02f);
        a.network.closeShown();
        a.run(2.0, 0.02f);
        // Also shows that coming back from the advert did not open another one.
        EXPECT_EQ(a.network.showing(), std::nullopt);
        EXPECT_TRUE(a.counter->isTimerRunning) << "the pacing timer stayed stopped";
        EXPECT_NEAR(a.counter->currentCounter, 60.0f - 2.0f, 0.05f);
    }
}

TEST(AdvertChoice, TheRewardedInterstitialStandsInOnlyWhenTheSwitchAllows) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        GameDataConfig local;
        local.showRewardedInterstitialAd = allowed;
        Adverts a(local);
        a.network.failLoads(AdFormat::Interstitial, 1000);
        a.boot();
        // True in both runs, with only the rewarded interstitial loaded; the switch takes effect
        // when the advert is asked for.
        EXPECT_TRUE(a.ads->IsInterstitialAvaiable());
        a.ads->ShowInterstitialAd();
        a.run(0.1, 0.02f);
        // Set in both runs, so the flag does not depend on an advert having opened.
        EXPECT_TRUE(DataConstants::skipNextAppOpenAd);
        if (!allowed) {
            EXPECT_TRUE(a.log.has(engine::LogLevel::Error, "Interstitial Ad not available."));
            EXPECT_FALSE(a.counter->isTimerRunning);
            continue;
        }
        ASSERT_EQ(a.network.showing(), AdFormat::RewardedInterstitial);
        // The reward takes some time on screen; 1.2 s is enough here, while a close after 0.3 s in
        // a later test comes too early.
        a.run(1.2, 0.1f);  // watched to the reward
        EXPECT_TRUE(a.log.has(engine::LogLevel::Error, "Rewarded Inter Shown."));
    }
}

TEST(AdvertChoice, ARequestWhileAnAdvertCoversTheGameIsTurnedDownAndWastesNothing) {
    struct Request {
        const char* name;
        std::function<void(AdsManager&)> ask;
    };
    const Request requests[] = {
        {"interstitial", [](AdsManager& ads) { ads.ShowInterstitialAd(); }},
        {"rewarded", [](AdsManager& ads) { ads.ShowRewardedAd({}, {}); }},
        {"app-open", [](AdsManager& ads) { ads.ShowAppOpenAd(); }},
    };
    for (const Request& request : requests) {
        SCOPED_TRACE(request.name);
        Adverts a;
        a.boot();
        a.ads->ShowInterstitialAd();
        a.run(0.1, 0.02f);
        ASSERT_EQ(a.network.showing(), AdFormat::Interstitial);
        ASSERT_TRUE(a.interstitial->IsShowing());

        request.ask(*a.ads);
        a.run(0.1, 0.02f);
        EXPECT_TRUE(a.log.has(engine::LogLevel::Warning, "A full-screen advert is showing"));
        // A request that finds no advert logs an error, so a log without errors shows the refusal
        // came before that check.
        for (const auto& line : a.log.lines)
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        EXPECT_EQ(a.network.showing(), AdFormat::Interstitial);
        using Controller = Quenmar::Ads::FullScreenAdController;
        // The controllers are of different types, so the list names the base pointer type
        // explicitly. A lost advert would show in CanShowAd, a failed open in retryAttempt.
        for (Controller* c :
             std::initializer_list<Controller*>{a.rewarded, a.rewardedInterstitial, a.appOpen}) {
            EXPECT_TRUE(c->CanShowAd()) << "a loaded advert was spent";
            EXPECT_EQ(c->retryAttempt, 0);
        }

        // Once it has closed, the same request shows its advert.
        a.network.closeShown();
        // Also gives the interstitial time to load again, which the first case needs for its
        // second request.
        a.run(0.1, 0.02f);
        EXPECT_FALSE(a.interstitial->IsShowing());
        request.ask(*a.ads);
        a.run(0.1, 0.02f);
        EXPECT_TRUE(a.network.showing().has_value());
    }
}

/// Stands in for a garage or game-over component that asks for a rewarded advert.
struct CoinCounter : engine::Component {
    // Static, so the counts can still be read after the scene change has destroyed the component.
    // Each run must reset them.
    static inline int successes = 0;
    static inline int failures = 0;
    void OnSuccess() { ++successes; }
    void OnFailure() { ++failures; }
};

TEST(AdvertCallbacks, ACallbackWhoseComponentWentWithItsSceneIsDropped) {
    for (bool leaveScene : {false, true}) {
        SCOPED_TRACE(leaveScene);
        Adverts a;
        a.world.registerScene("Race", {});
        a.boot();
        CoinCounter::successes = CoinCounter::failures = 0;
        auto& coins = a.world.activeScene().createObject("Coins").addComponent<CoinCounter>();
        // The game stands still under the advert, so a scene can go only in the frame that asks.
        bool asked = false;
        a.world.addStageHook(engine::FrameStage::Input, [&] {
            // The hook runs every frame; exchange returns the old value, so only the first frame
            // gets past this line.
            if (std::exchange(asked, true)) return;
            // Both callbacks are tied to the coins component, which is how a callback whose
            // component is gone can be recognised and dropped.
            a.ads->ShowRewardedAd(AdCallback(coins, &CoinCounter::OnSuccess),
                                  AdCallback(coins, &CoinCounter::OnFailure));
            if (leaveScene) a.world.loadScene("Race");
        });
        a.world.frame(0.02f);
        ASSERT_EQ(a.network.showing(), AdFormat::Rewarded);
        a.run(1.2, 0.1f);
        // The network grants the reward in both runs; only the delivery differs, with one success
        // when the scene stays and a log line when it has gone.
        EXPECT_TRUE(a.network.rewardGranted());
        EXPECT_EQ(CoinCounter::successes, leaveScene ? 0 : 1);
        EXPECT_EQ(a.log.has("reward callback dropped"), leaveScene);
        a.network.closeShown();
        a.run(0.1, 0.02f);
        EXPECT_EQ(CoinCounter::failures, 0);
    }
}

TEST(AdvertCallbacks, ClosedEarlyCallsNeitherAndReloads) {
    Adverts a;
    a.boot();
    int calls = 0;
    const int requests = a.network.requestCount(AdFormat::Rewarded);
    // Cleared by hand, so finding it true at the end shows that the advert's run started the timer
    // again.
    a.counter->isTimerRunning = false;
    // Both callbacks raise the same count, so a final 0 rules out success and failure alike.
    // Neither belongs to a component.
    a.ads->ShowRewardedAd(AdCallback::unowned([&] { ++calls; }), AdCallback::unowned([&] { ++calls; }));
    a.run(0.3, 0.1f);
    a.network.closeShown();
    a.run(2.0, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(a.counter->isTimerRunning);
    EXPECT_EQ(a.network.requestCount(AdFormat::Rewarded), requests + 1);
}

// An empty stored value means no earlier answer. expectStored is 1 for consent and 0 for none,
// including when the update fails.
struct ConsentCase {
    const char* name;
    std::optional<int> stored;
    platform::DebugGeography geography;
    std::optional<bool> accept;  ///< the form's answer, when a form shows
    bool updateFails;
    int expectStored;
};

TEST(AdvertConsent, TheOutcomeIsStoredOnceAndDecidesNpa) {
    const ConsentCase cases[] = {
        {"stored no", 0, platform::DebugGeography::Eea, std::nullopt, false, 0},
        {"stored yes", 1, platform::DebugGeography::Eea, std::nullopt, false, 1},
        {"not required", std::nullopt, platform::DebugGeography::NotEea, std::nullopt, false, 1},
        {"form accepted", std::nullopt, platform::DebugGeography::Eea, true, false, 1},
        {"form declined", std::nullopt, platform::DebugGeography::Eea, false, false, 0},
        {"update fails", std::nullopt, platform::DebugGeography::Disabled, std::nullopt, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Adverts a;
        // Must be set before BootStart, which looks for a stored answer and then skips gathering.
        if (c.stored) a.prefs.setInt("QuenmarUmpConfig", *c.stored);
        a.consent->DebugGeography = c.geography;
        if (c.updateFails) a.network.consentUpdateError = "offline";
        a.ads->BootStart();
        a.run(0.1, 0.02f);
        // Tests whether an answer is present, not what it is: the declined case holds false and
        // still enters.
        if (c.accept) {
            ASSERT_TRUE(a.network.consentFormVisible());
            EXPECT_TRUE(a.network.requests().empty()) << "no advert before consent";
            a.network.answerConsent(*c.accept);
        }
        ASSERT_TRUE(a.runUntil([&] { return a.ads->initializationState() == true; }, 50, 0.02f));
        a.run(0.1, 0.02f);
        EXPECT_EQ(a.log.has("Gathering consent."), !c.stored);
        // The default of -1 tells a missing entry from a stored 0.
        EXPECT_EQ(a.prefs.getInt("QuenmarUmpConfig", -1), c.expectStored);
        EXPECT_EQ(a.log.has("Failed to gather consent with error: offline"), c.updateFails);
        // One request per format shows that the consent step neither blocks a first load nor sends
        // it twice.
        for (int f = 0; f < platform::kAdFormatCount; ++f)
            EXPECT_EQ(a.network.requestCount(static_cast<AdFormat>(f)), 1)
                << platform::toString(static_cast<AdFormat>(f));
        for (const auto& r : a.network.requests()) {
            auto npa = r.request.extras.find("npa");
            // Each request must carry npa with the value 1 exactly when the stored outcome is 0; a
            // missing entry counts as not set.
            EXPECT_EQ(npa != r.request.extras.end() && npa->second == "1", c.expectStored == 0);
        }
    }
}

TEST(AdvertEvents, EachFormatsPaidEventReachesTheEndpoint) {
    engine::ScratchFolder files("korvath-services");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // endpoint starts.
    std::ofstream(files.path() / "remote_config.json") << R"({"GameData": {"showAppOpenAds": true}})";
    platform::ServicesEndpoint endpoint({.remoteConfigFile = files.path() / "remote_config.json",
                                         .eventsFile = files.path() / "events.jsonl"});
    Adverts a({}, endpoint.routes().base);
    // Analytics comes up first, so that it is ready to send before the first advert event.
    a.analytics->BootStart();
    ASSERT_TRUE(a.runUntil([&] { return a.analytics->AnalyticsInitialized(); }));
    a.boot();

    a.ads->ShowAppOpenAd();
    a.showAndClose(AdFormat::AppOpen);
    a.ads->ShowInterstitialAd();
    a.showAndClose(AdFormat::Interstitial);
    a.ads->ShowRewardedAd({}, {});
    a.showAndClose(AdFormat::Rewarded);
    // Called on the controller directly, because the manager shows this format only in place of an
    // interstitial.
    a.rewardedInterstitial->ShowAd();
    a.showAndClose(AdFormat::RewardedInterstitial);
    // Banner and MREC adverts do not cover the game, so there is nothing to close; a short run
    // lets their events arrive.
    a.ads->ShowBannerAd();
    a.ads->ShowMRECAd();
    a.run(0.1, 0.02f);

    const char* names[] = {"appopen_impression",  "ad_impression",
                           "rewarded_impression", "rewarded_interstitial_impression",
                           "banner_impression",   "mrec_impression"};
    auto fileText = [&] {
        std::ifstream in(files.path() / "events.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Events travel asynchronously, so the file is read only once none is in flight.
    ASSERT_TRUE(a.runUntil([&] { return a.backend.eventsInFlight() == 0; }));
    const std::string text = fileText();
    // The quotes make a name match as a whole, not as part of a longer one.
    for (const char* name : names)
        EXPECT_NE(text.find(std::string("\"") + name + "\""), std::string::npos) << name;
}

TEST(AdvertResponseInfo, TheAppOpenControllerLogsWhatItHolds) {
    Adverts a;
    // Before boot nothing is loaded, so the controller reports that it holds no advert.
    a.appOpen->LogResponseInfo();
    EXPECT_TRUE(a.log.has(engine::LogLevel::Info, "No app open ad to log response info."));
    a.boot();
    ASSERT_TRUE(a.appOpen->CanShowAd());
    a.appOpen->LogResponseInfo();
    EXPECT_TRUE(a.log.has(engine::LogLevel::Info, "App Open Ad Response Info: "));
}

TEST(AdvertSingletons, ALaterCopyRemovesItsOwnObject) {
    Adverts a;
    // Used only to take the result; its object is removed in the next frame, so it must not be
    // dereferenced after that.
    AdsManager* second = nullptr;
    a.world.build(
        [&] { second = &a.world.activeScene().createObject("Ads Again").addComponent<AdsManager>(); });
    a.world.frame(0.02f);
    // The first manager stays the instance, and the later one takes its whole object with it.
    EXPECT_EQ(AdsManager::Instance(), a.ads);
    EXPECT_EQ(a.world.activeScene().findObject("Ads Again"), nullptr);
    (void)second;
}

}  // namespace
}  // namespace services_test
