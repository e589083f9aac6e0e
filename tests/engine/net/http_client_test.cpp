/*
 * Checks the rules HttpClient keeps between a request's handle, its callback and the transport,
 * without any network. A test sends requests, queues their answers on the scripted transport with
 * finish, and calls poll, which is when results reach handles and callbacks. Transfers are
 * numbered from 1 in the order they are sent, and finish and wasCancelled use those numbers.
 * Handles own their requests, so how long a handle lives decides whether its callback runs.
 */
#include "engine/net/http_client.h"
#include "scripted_transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing::ScriptedTransport;

class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() {
        auto owned = std::make_unique<ScriptedTransport>();
        // Keeps a plain pointer before ownership moves to the client, so the tests can still
        // script the transport.
        transport = owned.get();
        client = std::make_unique<HttpClient>(std::move(owned));
    }

    // Records the URL, a space and the body, so an empty body leaves a trailing space as in "kept
    // ". The caller must hold on to the returned handle, since dropping it cancels the request,
    // and calls must outlive the request.
    HttpRequest get(std::string url, std::vector<std::string>* calls) {
        return client->send({.url = url}, [calls, url](const HttpResult& result) {
            calls->push_back(url + " " + result.body);
        });
    }

    ScriptedTransport* transport = nullptr;  // owned by the client
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, CallbackAndHandleSeeTheResultOnlyAfterPoll) {
    std::vector<std::string> calls;
    HttpRequest request = get("a", &calls);
    transport->finish(1, 200, "body");

    EXPECT_FALSE(request.done());
    EXPECT_TRUE(calls.empty());
    client->poll();

    EXPECT_EQ(calls, std::vector<std::string>{"a body"});
    ASSERT_TRUE(request.done());
    EXPECT_EQ(request.result().status, 200);
    EXPECT_EQ(request.result().body, "body");
    EXPECT_EQ(client->pendingCount(), 0u);

    client->poll();  // a finished request is reported once
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(HttpClientTest, ABodyPastTheRequestsLimitIsNotHandedOnWhicheverTransportBroughtIt) {
    HttpResult seen;
    HttpRequest request =
        client->send({.url = "big", .maxBodyBytes = 4}, [&](const HttpResult& result) { seen = result; });
    // Five bytes against a limit of four. The transport hands over the whole body, so it is the
    // client that discards it while keeping the status.
    transport->finish(1, 200, "12345");
    client->poll();
    EXPECT_EQ(seen.kind, HttpResultKind::Other);
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "");
    EXPECT_EQ(request.result().error, "reply body longer than 4 bytes");
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBackEvenIfTheTransportReportsIt) {
    std::vector<std::string> calls;
    HttpRequest cancelled = get("cancelled", &calls);
    { HttpRequest dropped = get("dropped", &calls); }
    // This is transfer 3; number 2 was cancelled when its handle went out of scope just above.
    HttpRequest kept = get("kept", &calls);
    cancelled.cancel();

    EXPECT_TRUE(transport->wasCancelled(1));
    EXPECT_TRUE(transport->wasCancelled(2));
    EXPECT_FALSE(transport->wasCancelled(3));
    // The transport reports the cancelled transfers all the same, and the client has to drop those
    // answers itself.
    transport->finish(1, 200, "");
    transport->finish(2, 200, "");
    transport->finish(3, 200, "");
    client->poll();

    EXPECT_EQ(calls, std::vector<std::string>{"kept "});
    ASSERT_TRUE(cancelled.done());
    EXPECT_EQ(cancelled.result().kind, HttpResultKind::Other);
}

TEST_F(HttpClientTest, CallbackMayCancelALaterCompletionOfTheSamePoll) {
    std::vector<std::string> calls;
    // Declared before the first request because that callback refers to it; it is filled in before
    // poll runs.
    HttpRequest second;
    HttpRequest first = client->send({.url = "first"}, [&](const HttpResult&) {
        calls.push_back("first");
        second.cancel();
    });
    second = get("second", &calls);
    // Both answers are queued before the one poll, so the second is already waiting when the first
    // callback cancels it.
    transport->finish(1, 200, "");
    transport->finish(2, 200, "");
    client->poll();

    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(transport->wasCancelled(2));
}

TEST_F(HttpClientTest, CallbackMaySendARetryThatFinishesOnALaterPoll) {
    std::vector<std::string> calls;
    HttpRequest retry;
    HttpRequest first = client->send({.url = "first"}, [&](const HttpResult&) {
        retry = get("retry", &calls);
        client->poll();  // ignored from inside a callback
    });
    transport->finish(1, 503, "");
    client->poll();
    // Only the first request and its retry were sent, and the retry has had no answer yet.
    ASSERT_EQ(transport->sent.size(), 2u);
    EXPECT_EQ(transport->sent[1].url, "retry");
    EXPECT_TRUE(calls.empty());

    transport->finish(2, 200, "ok");
    client->poll();
    EXPECT_EQ(calls, std::vector<std::string>{"retry ok"});
}

TEST_F(HttpClientTest, CallbackMayDropItsOwnHandle) {
    // Kept on the heap so that the callback can destroy the handle while its own result is being
    // delivered.
    auto request = std::make_unique<HttpRequest>();
    int calls = 0;
    *request = client->send({.url = "a"}, [&](const HttpResult&) {
        request.reset();
        ++calls;
    });
    transport->finish(1, 200, "");
    client->poll();
    EXPECT_EQ(calls, 1);
    // The request counts as finished by the time its callback runs, so dropping the handle there
    // does not cancel the transfer.
    EXPECT_FALSE(transport->wasCancelled(1));
}

TEST_F(HttpClientTest, DetachedRequestStillCallsBack) {
    // The handle in the next statement is a temporary; without detach its end would cancel the
    // request.
    std::vector<std::string> calls;
    get("fire and forget", &calls).detach();
    EXPECT_FALSE(transport->wasCancelled(1));
    transport->finish(1, 204, "");
    client->poll();
    EXPECT_EQ(calls, std::vector<std::string>{"fire and forget "});
}

TEST_F(HttpClientTest, MovingAHandleKeepsTheRequestAndOverwritingOneCancelsIt) {
    std::vector<std::string> calls;
    HttpRequest first = get("first", &calls);
    HttpRequest moved = std::move(first);
    EXPECT_TRUE(transport->cancelled.empty());

    // The new request is sent first, as transfer 2, and then the assignment cancels transfer 1,
    // which the handle held until now.
    moved = get("second", &calls);
    EXPECT_EQ(transport->cancelled, std::vector<HttpTransferId>{1});
    transport->finish(1, 200, "");
    transport->finish(2, 200, "");
    client->poll();
    EXPECT_EQ(calls, std::vector<std::string>{"second "});
    EXPECT_TRUE(moved.done());
}

TEST_F(HttpClientTest, DestroyingTheClientEndsPendingHandlesWithoutCallbacks) {
    std::vector<std::string> calls;
    HttpRequest pending = get("pending", &calls);
    HttpRequest detachedLater = get("detached", &calls);
    // The transport goes with the client, so only the handles and the recorded calls may be used
    // from here on.
    client.reset();

    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(pending.done());
    EXPECT_EQ(pending.result().kind, HttpResultKind::Other);
    pending.cancel();  // the client is gone: must be harmless
    detachedLater.detach();
}

}  // namespace
}  // namespace engine
