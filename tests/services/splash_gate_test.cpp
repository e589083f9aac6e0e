/*
 * Tests the gate that keeps analytics and adverts from starting until a connectivity probe
 * succeeds, and the checker that shows a panel while the host fails later on. Splash adds the gate
 * and its UI to the services world, and HostileServer plays a host that refuses, fails, hangs or
 * answers. Game time moves only with the frames a test runs, while replies travel over real
 * sockets, so waits are written as conditions with a frame limit.
 */
#include "services/splash_menu_manager.h"
#include "services_fixture.h"
#include "test_server.h"

#include "engine/ui/ui_text.h"

namespace services_test {
namespace {

/// The splash scene's gate over the services world, with a front-end scene to load.
struct Splash : ServicesWorld {
    explicit Splash(std::string base) : ServicesWorld(std::move(base)) {
        // Registered before the gate exists, since the gate loads this scene by name. The marker
        // object lets a test see when the scene has become active.
        world.registerScene("Garage", {.prepare = {}, .build = [](engine::Scene& s, std::shared_ptr<void>) {
                                           s.createObject("Garage Marker");
                                       }});
        buildServices();
        world.build([&] {
            engine::Scene& s = world.activeScene();
            panel = &s.createObject("No Internet Panel");
            panel->setActive(false);
            loading = &s.createObject("Loading Screen");
            loading->setActive(false);
            progress = &s.createObject("Progress").addComponent<engine::UiText>();
            message = &s.createObject("Message").addComponent<engine::UiText>();
            gate = &s.createObject("Splash").addComponent<SplashMenuManager>();
            gate->InternetPanel = *panel;
            gate->loadingScreen = *loading;
            gate->loadingProgressText = *progress;
            gate->loadingMessageText = *message;
        });
    }
    // The gate turns the loading screen on when it lets the player through, so that object doubles
    // as the signal.
    bool passed() const { return loading->activeSelf(); }

    engine::Object* panel = nullptr;
    engine::Object* loading = nullptr;
    engine::UiText* progress = nullptr;
    engine::UiText* message = nullptr;
    SplashMenuManager* gate = nullptr;
};

// Describes a closed gate by its effects: the panel is up, analytics holds no record, the adverts
// are not initialised, no advert was requested and consent was not started.
void expectHeld(Splash& s) {
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_FALSE(s.passed());
    EXPECT_TRUE(s.analytics->GameDataJson.empty()) << "analytics must not boot";
    EXPECT_EQ(s.ads->initializationState(), std::nullopt);
    EXPECT_TRUE(s.network.requests().empty());
    EXPECT_FALSE(s.log.has("Gathering consent."));
}

TEST(SplashGate, HoldsWhileTheEndpointRefusesOrFailsAndPassesOnceItAnswers) {
    // Mode 0 is a connection that is refused and mode 1 is a reply with status 500; the gate must
    // treat both as no connection.
    for (auto mode : {0, 1}) {
        SCOPED_TRACE(mode == 0 ? "refusing" : "500");
        HostileServer server;
        Splash s(mode == 0 ? HostileServer::refusingBase() : server.base());
        if (mode == 1) server.setMode(HostileServer::Mode::Fail500);
        // Three probes show that the gate keeps trying after a failure and does not give up at the
        // first one.
        ASSERT_TRUE(s.runUntil([&] { return s.gate->probeCount() >= 3; }, 400));
        expectHeld(s);

        // A probe goes out every 5 s of game time after the previous one failed.
        const int before = s.gate->probeCount();
        // 4.5 s is less than one interval, so at most one more probe can fall into it.
        s.run(4.5);
        EXPECT_LE(s.gate->probeCount(), before + 1);

        if (mode == 0) {
            // A refused port cannot be told to answer, so the routes are changed instead. The gate
            // passes only if it uses the routes as they are at the time of the probe.
            s.routes = platform::ServiceRoutes::fromBase(server.base());  // the host comes up
        } else {
            server.setMode(HostileServer::Mode::Answer);
        }
        ASSERT_TRUE(s.runUntil([&] { return s.passed(); }, 400));
        EXPECT_FALSE(s.panel->activeSelf());
        EXPECT_FALSE(s.analytics->GameDataJson.empty());
        EXPECT_TRUE(
            s.runUntil([&] { return s.network.requestCount(platform::AdFormat::Interstitial) == 1; }));
    }
}

TEST(SplashGate, FramesRunWhileTheProbeHangsAndTeardownDoesNotWaitForIt) {
    HostileServer server;
    server.setMode(HostileServer::Mode::Hang);
    {
        Splash s(server.base());
        // Steps of 1 ms keep even 1000 frames to about one second of game time, so this wait stays
        // below the probe interval.
        ASSERT_TRUE(s.runUntil([&] { return server.hanging() == 1; }, 1000, 0.001f));
        const long framesBefore = s.world.time().frameCount;
        for (int i = 0; i < 50; ++i)
            s.world.frame(0.001f);
        EXPECT_EQ(s.world.time().frameCount, framesBefore + 50);
        expectHeld(s);
        // A pending probe is not joined by a second one.
        EXPECT_EQ(s.gate->probeCount(), 1);
        s.world.quit();
        // Leaving this scope tears down world and client while the server still holds the request;
        // were teardown to wait for the reply, the test would never reach the release below.
    }
    // The handler waits for release and not for its client, so it is still counted after the
    // client has gone.
    EXPECT_EQ(server.hanging(), 1);
    server.release();
}

TEST(SplashGate, LoadingCountsTenSecondsThenHoldsFullForHalfASecond) {
    HostileServer server;
    Splash s(server.base());
    ASSERT_TRUE(s.runUntil([&] { return s.passed(); }));
    const double start = s.world.time().time;
    std::vector<std::pair<double, std::string>> messages;
    std::string lastMessage;
    while (s.world.activeScene().findObject("Garage Marker") == nullptr &&
           s.world.time().time - start < 20.0) {
        s.world.frame(0.05f);
        if (s.message->text != lastMessage) {
            lastMessage = s.message->text;
            messages.push_back({s.world.time().time - start, lastMessage});
        }
        // Checked only up to 9 s, which leaves a margin before the count is full at 10 s.
        if (s.world.time().time - start < 9.0) {
            EXPECT_NE(s.progress->text, "100%");
        }
    }
    const double activated = s.world.time().time - start;
    // Ten seconds of counting plus the half second at full make 10.5 s the earliest moment; the
    // upper bound leaves room for the frames that switch scenes.
    EXPECT_GE(activated, 10.5);
    EXPECT_LT(activated, 11.0);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].second, "Loading..");
    // Three messages share the ten seconds equally, so changes are due near 3.33 s and 6.67 s. The
    // tolerance of 0.15 s is three frames of 0.05 s.
    EXPECT_NEAR(messages[1].first, 10.0 / 3.0, 0.15);
    EXPECT_NEAR(messages[2].first, 20.0 / 3.0, 0.15);
    // The services came along; the splash did not.
    EXPECT_EQ(AnalyticsManager::Instance(), s.analytics);
    EXPECT_EQ(s.world.activeScene().findObject("Splash"), nullptr);
}

}  // namespace
}  // namespace services_test

#include "services/connectivity_checker.h"

namespace services_test {
namespace {

TEST(ConnectivityPoll, ShowsThePanelWhileTheHostFailsAndOnlyWhenTheSwitchAllows) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        HostileServer server;
        ServicesWorld w(server.base());
        GameDataConfig local;
        // The switch comes from the local record. Analytics is not booted in this test, so no
        // fetched record replaces it.
        local.isInternetPanel = allowed;
        w.buildServices(local);
        engine::Object* panel = nullptr;
        ConnectivityChecker* checker = nullptr;
        w.world.build([&] {
            panel = &w.world.activeScene().createObject("No Internet");
            panel->setActive(false);
            checker = &w.world.activeScene().createObject("Checker").addComponent<ConnectivityChecker>();
            checker->InternetPanel = *panel;
        });
        server.setMode(HostileServer::Mode::Fail500);
        w.world.time().timeScale = 0.0f;  // polls in real time, so a paused game polls too
        // With the switch off the condition must stay false, so this runs all 100 frames, ten
        // seconds in all, before it returns.
        const bool shown = w.runUntil([&] { return panel->activeSelf(); }, 100);
        EXPECT_EQ(shown, allowed);
        if (!allowed) {
            // The switch stops the probing itself and does not merely hide the panel. The recovery
            // below applies only to a panel that was shown.
            EXPECT_EQ(checker->probeCount(), 0);
            continue;
        }
        server.setMode(HostileServer::Mode::Answer);
        EXPECT_TRUE(w.runUntil([&] { return !panel->activeSelf(); }, 100));
        EXPECT_TRUE(checker->haveInternet);
    }
}

}  // namespace
}  // namespace services_test
