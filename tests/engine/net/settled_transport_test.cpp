/*
 * Checks that SettledTransport hides the network's timing: one poll of the client polls the
 * wrapped network until the pending transfers end, then reports them in the order sent. The fake
 * network counts its time in polls, not seconds, so results don't depend on the machine's speed. A
 * cancelled transfer or one past the wait limit must not hold up the rest.
 */
#include "engine/net/settled_transport.h"

#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

/// A network whose transfers end after a number of polls given in the URL ("3"), or never ("-1"),
/// and are reported in the order they end.
class SlowTransport final : public HttpTransport {
  public:
    HttpTransferId send(const HttpRequestDesc& request) override {
        left[nextId] = std::stoi(request.url);
        return nextId++;
    }
    void poll(std::vector<HttpCompletion>& finished) override {
        ++polls;
        for (auto it = left.begin(); it != left.end();) {
            // With "3" the count goes 2, 1, 0 and the transfer ends in the third poll. A negative
            // count fails the first test and is never decremented, so it stays pending.
            if (it->second >= 0 && --it->second <= 0) {
                HttpResult result;
                result.kind = HttpResultKind::Success;
                result.status = 200;
                result.body = std::to_string(it->first);
                finished.push_back({it->first, std::move(result)});
                it = left.erase(it);
            } else {
                ++it;
            }
        }
    }
    void cancel(HttpTransferId id) override { left.erase(id); }

    std::map<HttpTransferId, int> left;  // polls to go; -1 for never
    HttpTransferId nextId = 1;
    int polls = 0;
};

struct Fixture {
    explicit Fixture(double waitLimit = 30.0) {
        auto owned = std::make_unique<SlowTransport>();
        // Taken before the move; the transport itself stays at the same address when its owner
        // changes.
        network = owned.get();
        client =
            std::make_unique<HttpClient>(std::make_unique<SettledTransport>(std::move(owned), waitLimit));
    }
    HttpRequest get(const std::string& polls, const std::string& tag) {
        // The callback keeps this, so the fixture must stay in place while requests are pending.
        return client->send({.url = polls}, [this, tag](const HttpResult&) { calls.push_back(tag); });
    }

    SlowTransport* network = nullptr;  // owned through the client
    std::unique_ptr<HttpClient> client;
    std::vector<std::string> calls;
};

TEST(SettledTransport, EveryTransferEndsInTheFirstPollInTheOrderSent) {
    Fixture f;
    HttpRequest slow = f.get("40", "slow");
    HttpRequest fast = f.get("1", "fast");
    f.client->poll();
    EXPECT_TRUE(slow.done());
    EXPECT_TRUE(fast.done());
    EXPECT_EQ(f.calls, (std::vector<std::string>{"slow", "fast"}));
    // The network's body is its transfer id, and slow was sent first.
    EXPECT_EQ(slow.result().body, "1");

    // A request sent later waits for its own poll.
    HttpRequest later = f.get("3", "later");
    EXPECT_FALSE(later.done());
    f.client->poll();
    EXPECT_TRUE(later.done());
}

TEST(SettledTransport, ACancelledTransferIsNotWaitedFor) {
    Fixture f;
    HttpRequest never = f.get("-1", "never");
    HttpRequest fast = f.get("2", "fast");
    never.cancel();
    f.client->poll();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"fast"}));
    // Only fast's two polls were needed: cancelling erased the endless transfer from the network.
    EXPECT_EQ(f.network->polls, 2);
}

TEST(SettledTransport, ATransferPastTheWaitLimitIsReportedByALaterPoll) {
    Fixture f(0.01);
    HttpRequest never = f.get("-1", "stuck");
    HttpRequest fast = f.get("1", "fast");
    f.client->poll();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"fast"}));
    EXPECT_FALSE(never.done());

    // Id 1 is the stuck transfer; with one poll to go, the network ends it the next time it is
    // asked.
    f.network->left[1] = 1;
    f.client->poll();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"fast", "stuck"}));
}

}  // namespace
}  // namespace engine
