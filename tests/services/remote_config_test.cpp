/*
 * Checks which configuration record is in force after analytics boots: the fetched one if it is
 * valid, otherwise the local one set by the designer. The tests go over real loopback HTTP, to
 * HostileServer or to the embedded endpoint, and run frames until a log line marks the end of the
 * fetch. In most bodies sent by HostileServer the GameData parameter is a JSON document inside a
 * JSON string, so damage can sit in the outer document, the parameter or the inner record.
 */
#include "platform/services_endpoint.h"
#include "services_fixture.h"
#include "test_server.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace services_test {
namespace {

// The record that must survive a bad fetch. Tests compare against a fresh copy, so a single field
// taken over from a rejected body shows up as a difference.
GameDataConfig designerRecord() {
    GameDataConfig c;
    c.timerValue = 240.0f;
    c.showBannerAd = false;
    return c;
}

/// Boots analytics against a host serving `body` at /config and waits for the chain to end.
struct Booted : ServicesWorld {
    Booted(HostileServer& server, const std::string& body) : ServicesWorld(server.base()) {
        // The body must be in place before BootStart sends the request, and the services need one
        // frame to start before they are booted.
        server.setConfig(body);
        buildServices(designerRecord());
        world.frame(0.02f);
        analytics->BootStart();
        // One success line and two failure lines end the chain; waiting for any of them keeps bad
        // bodies from running to the frame limit.
        runUntil([&] {
            return log.has("Fetched GameData: ") || log.has("Remote config fetch error: ") ||
                   log.has("Remote config GameData was empty or malformed.");
        });
    }
};

// Gives balanced brackets, so depth is the only thing wrong with the text: nested(3) is "[[[]]]".
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(RemoteConfig, BadConfigurationsLeaveTheLocalRecordInForce) {
    // Used only for the truncated document. Its first 20 characters end after the t of the first
    // true, so the cut falls inside a value.
    const std::string gameData = R"({"isInternetPanel":true,"isTimerAd":true,"timerValue":30})";
    const std::string cases[] = {
        "",                                                        // empty body
        R"({"GameData": ""})",                                     // empty parameter
        R"({"Other": "x"})",                                       // no parameter at all
        R"({"GameData": "{\"isTimerAd\": tr"})",                   // truncated record
        R"({"GameData": )" + gameData.substr(0, 20),               // truncated document
        R"({"GameData": "{\"timerValue\": \"sixty\"}"})",          // wrong type
        R"({"GameData": "{\"isTimerAd\": 1}"})",                   // a number is no switch
        R"({"GameData": "{\"timerValue\": -5}"})",                 // would show adverts back to back
        R"({"GameData": "[true, false]"})",                        // no JSON object
        R"({"GameData": )" + nested(100000) + "}",                 // deeply nested document
        R"({"GameData": "{\"a\":)" + nested(50) + R"(}"})",        // deeply nested record
        R"({"GameData": ")" + std::string(200000, ' ') + R"("})",  // oversized
        "[1, 2, 3]",                                               // document is no object
    };
    for (const std::string& body : cases) {
        // Shortened because some bodies run to 200000 characters.
        SCOPED_TRACE(body.substr(0, 60));
        // A new server and world for each body, so no record or log line carries over from the
        // case before.
        HostileServer server;
        Booted b(server, body);
        EXPECT_EQ(b.analytics->_gameData, designerRecord());
        EXPECT_FALSE(b.log.has("Fetched GameData: "));
        // A rejected configuration does not stop analytics itself from coming up.
        EXPECT_TRUE(b.analytics->AnalyticsInitialized());
    }
}

// The fetched record is not merged into the local one. showBannerAd is false in the designer's
// record and absent from the body, so it must come out at its constructor default. The unknown key
// "extra" is ignored and does not cause a rejection.
TEST(RemoteConfig, AFetchedRecordReplacesTheLocalOneAndMissingKeysTakeDefaults) {
    HostileServer server;
    Booted b(
        server,
        R"({"GameData": "{\"isTimerAd\": false, \"timerValue\": 90, \"showAppOpenAds\": true, \"extra\": 1}"})");
    GameDataConfig expected;  // constructor defaults, then the three keys given
    expected.isTimerAd = false;
    expected.timerValue = 90.0f;
    expected.showAppOpenAds = true;
    EXPECT_EQ(b.analytics->_gameData, expected);
    EXPECT_TRUE(b.log.has("Default Remote Config values set."));
    EXPECT_TRUE(b.log.has("Remote config activated: True"));
}

TEST(RemoteConfig, TheEmbeddedEndpointServesTheShippedRecord) {
    engine::ScratchFolder files("korvath-services");
    GameDataConfig shipped;
    shipped.timerValue = 240.0f;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the endpoint is created. GameData is written here as a nested object, not as a string like
    // in the bodies above, and analytics must still end up with the same record.
    std::ofstream(files.path() / "remote_config.json")
        << nlohmann::json{{"GameData", nlohmann::json::parse(shipped.toJson())}}.dump();
    platform::ServicesEndpoint endpoint({.remoteConfigFile = files.path() / "remote_config.json",
                                         .eventsFile = files.path() / "events.jsonl"});
    ASSERT_TRUE(endpoint.started());
    ServicesWorld w(endpoint.routes().base);
    GameDataConfig local;
    local.showMrecAd = false;
    w.buildServices(local);
    w.world.frame(0.02f);
    w.analytics->BootStart();
    ASSERT_TRUE(w.runUntil([&] { return w.log.has("Fetched GameData: "); }));
    EXPECT_EQ(w.analytics->_gameData, shipped);
}

TEST(RemoteConfig, UnavailableAnalyticsKeepsTheLocalRecordAndSendsNothing) {
    ServicesWorld w("");  // no services host at all
    w.buildServices(designerRecord());
    w.world.frame(0.02f);
    w.analytics->BootStart();
    // Without a host there is no closing log line to wait for, so a fixed second of ten frames is
    // run instead.
    w.run(1.0);
    EXPECT_FALSE(w.analytics->AnalyticsInitialized());
    EXPECT_TRUE(w.log.has(engine::LogLevel::Error, "Missing"));
    EXPECT_EQ(w.analytics->_gameData, designerRecord());
    w.analytics->SendCustomEvent("ad_impression");
    // The event must be dropped before it reaches the backend; zero in flight shows that no
    // request was started for it.
    EXPECT_EQ(w.backend.eventsInFlight(), 0);
}

TEST(RemoteConfig, RecordTextKeepsDeclarationOrder) {
    const std::string text = GameDataConfig{}.toJson();
    const char* keys[] = {"isInternetPanel",        "isTimerAd",          "timerValue",
                          "showBannerAd",           "showMrecAd",         "showAppOpenAds",
                          "showAppOpenAdsOnResume", "showInterstitialAd", "showRewardedInterstitialAd"};
    std::size_t at = 0;
    for (int i = 0; i < 9; ++i) {
        // find returns the first match. "showAppOpenAds" is also the start of
        // "showAppOpenAdsOnResume", so its position is that of the shorter key as long as that key
        // is written first.
        const std::size_t next = text.find(keys[i]);
        ASSERT_NE(next, std::string::npos);
        EXPECT_GE(next, at);
        at = next;
    }
    // The text must also read back to an equal record, so writing and parsing agree on names and
    // types.
    EXPECT_EQ(GameDataConfig::fromJson(text), GameDataConfig{});
}

}  // namespace
}  // namespace services_test
