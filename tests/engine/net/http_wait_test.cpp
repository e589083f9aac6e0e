/*
 * Drives a routine through one HTTP request by hand, so that each stage can be checked apart: a
 * world frame starts it, the scripted transport is given an answer, client.poll() takes that
 * answer in, and the next frame lets the routine go on. A second fetcher is destroyed while its
 * request is pending, and the transport must hear of a cancel.
 */
#include "engine/net/http_wait.h"
#include "engine/scene/world.h"
#include "scripted_transport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

class Fetcher : public Component {
  public:
    HttpClient* client = nullptr;
    HttpRequest request;
    std::vector<std::string> log;

    Routine fetch() {
        request = client->send({.method = HttpMethod::Get, .url = "http://127.0.0.1/config"});
        log.push_back("sent");
        co_await response(request);
        log.push_back("got " + request.result().body);
    }
};

TEST(HttpWait, RoutineResumesAfterTheRequestFinishesAndNotWhenItsComponentIsGone) {
    auto owned = std::make_unique<testing::ScriptedTransport>();
    testing::ScriptedTransport& transport = *owned;
    // Declared before the world and so destroyed after it: the components hold pointers to this
    // client.
    HttpClient client(std::move(owned));
    World world;
    Fetcher& fetcher = world.activeScene().createObject("Fetcher").addComponent<Fetcher>();
    fetcher.client = &client;
    fetcher.startRoutine(fetcher.fetch());

    world.frame(0.02f);
    EXPECT_EQ(fetcher.log, (std::vector<std::string>{"sent"}));
    transport.finish(1, 200, "{}");
    client.poll();
    world.frame(0.02f);
    EXPECT_EQ(fetcher.log, (std::vector<std::string>{"sent", "got {}"}));

    Fetcher& gone = world.activeScene().createObject("Gone").addComponent<Fetcher>();
    gone.client = &client;
    gone.startRoutine(gone.fetch());
    world.activeScene().destroy(gone.object());
    world.frame(0.02f);  // removed, and its request cancelled with its handle
    // The transport numbers requests from 1, so the second fetcher's is 2.
    EXPECT_TRUE(transport.wasCancelled(2));
}

}  // namespace
}  // namespace engine
