/*
 * Runs the local HTTP endpoint on a real port and talks to it as a client would: a probe, the
 * remote configuration file and posted events. Accepted events are appended to a file that moves
 * to a second file before it outgrows its limit.
 */
#include "platform/services_endpoint.h"

#include "engine/storage/scratch_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(ServicesEndpoint, AnswersTheThreeRoutesAndKeepsTheEventsFileBounded) {
    const engine::ScratchFolder folder("korvath-endpoint");
    std::ofstream(folder.path() / "remote_config.json") << R"({"GameData": {"timerValue": 240}})";
    platform::ServicesEndpoint endpoint({.remoteConfigFile = folder.path() / "remote_config.json",
                                         .eventsFile = folder.path() / "events.jsonl",
                                         .maxEventBytes = 2000});
    ASSERT_TRUE(endpoint.started());
    httplib::Client client("127.0.0.1", endpoint.port());

    auto head = client.Head("/probe");
    // A failed request gives an empty result, so it is asserted before the response is read
    // through it.
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 204);
    auto config = client.Get("/config");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->body, R"({"GameData": {"timerValue": 240}})");

    // Refused bodies include valid JSON too: a name of the wrong type or with spaces, a list at
    // the top, and nesting that goes too deep.
    const char* bad[] = {"",
                         "not json",
                         R"({"name": 5})",
                         R"({"name": "Has Spaces"})",
                         R"([1])",
                         R"({"name": "x", "p": [[[[[[[[]]]]]]]]})"};
    for (const char* body : bad) {
        auto res = client.Post("/events", body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << body;
    }
    auto tooLarge = client.Post("/events", std::string(10000, 'x'), "application/json");
    ASSERT_TRUE(tooLarge);
    EXPECT_GE(tooLarge->status, 400);

    // A stored line takes 25 bytes with its line end, so 200 events make 5000, more than both
    // files may hold together.
    for (int i = 0; i < 200; ++i) {
        auto res = client.Post("/events", R"({"name": "ad_impression"})", "application/json");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 204);
    }
    EXPECT_LE(std::filesystem::file_size(folder.path() / "events.jsonl"), 2000u);
    EXPECT_LE(std::filesystem::file_size(folder.path() / "events.jsonl.1"), 2000u);
    std::ifstream in(folder.path() / "events.jsonl");
    std::string first;
    std::getline(in, first);
    // The space after the colon is gone, so the event is written out anew and not copied from the
    // request.
    EXPECT_EQ(first, R"({"name":"ad_impression"})");
}

}  // namespace
