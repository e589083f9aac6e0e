#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

/// A real HTTP server on the loopback address, on a port the system picks.
class LoopbackServer {
  public:
    LoopbackServer() {
        server.Get("/hello", [this](const httplib::Request& request, httplib::Response& response) {
            greeting = request.get_header_value("X-Greeting");
            response.set_content("hello from the server", "text/plain");
        });
        // HEAD requests are served by the GET route, without its body.
        server.Get("/empty",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            postedBody = request.body;
            postedType = request.get_header_value("Content-Type");
            response.set_content("got " + std::to_string(request.body.size()), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such thing", "text/plain");
        });
        // Answers only once the test releases it, so a request can be held in flight.
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            stallReached = true;
            released.wait_for(lock, 10s, [this] { return releasedFlag; });
            response.set_content("late", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        release();
        server.stop();
        thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    void release() {
        std::lock_guard lock(mutex);
        releasedFlag = true;
        released.notify_all();
    }

    std::mutex mutex;
    std::string postedBody;
    std::string postedType;
    std::string greeting;  // written and read only between server and test turns of one request
    std::atomic<bool> stallReached = false;

  private:
    httplib::Server server;
    std::condition_variable released;
    bool releasedFlag = false;
    int port = 0;
    std::thread thread;
};

/// A loopback port with a socket bound but not listening, so connecting to it is refused.
class RefusingPort {
  public:
    RefusingPort() {
        socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), length);
        ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(socketFd); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

  private:
    int socketFd = -1;
    int port = 0;
};

class CurlTransportTest : public ::testing::Test {
  protected:
    CurlTransportTest() {
        auto owned = std::make_unique<CurlTransport>();
        transport = owned.get();
        client = std::make_unique<HttpClient>(std::move(owned));
    }

    /// Polls like the frame loop would until `request` ends; the limit only guards against a hang.
    template <typename Done>
    bool pollUntil(Done done) {
        auto limit = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            client->poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    HttpResult run(const HttpRequestDesc& request) {
        int calls = 0;
        HttpResult fromCallback;
        HttpRequest handle = client->send(request, [&](const HttpResult& result) {
            ++calls;
            fromCallback = result;
        });
        EXPECT_TRUE(pollUntil([&] { return handle.done(); })) << request.url;
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(fromCallback.kind, handle.result().kind);
        EXPECT_EQ(fromCallback.body, handle.result().body);
        return handle.result();
    }

    LoopbackServer server;
    CurlTransport* transport = nullptr;  // owned by the client
    std::unique_ptr<HttpClient> client;
};

TEST_F(CurlTransportTest, HeadReportsNoContent) {
    HttpResult result = run({.method = HttpMethod::Head, .url = server.url("/empty")});
    EXPECT_EQ(result.kind, HttpResultKind::Success);
    EXPECT_EQ(result.status, 204);
    EXPECT_EQ(result.body, "");
    EXPECT_EQ(result.error, "");
}

TEST_F(CurlTransportTest, GetReturnsBodyAndSendsHeaders) {
    HttpResult result = run({.url = server.url("/hello"), .headers = {{"X-Greeting", "hi there"}}});
    EXPECT_EQ(result.kind, HttpResultKind::Success);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hello from the server");
    EXPECT_EQ(server.greeting, "hi there");
}

TEST_F(CurlTransportTest, PostBodyReachesTheServer) {
    // Large enough to go out in many pieces, with a zero byte to show the body is not a C string.
    std::string body(300000, 'x');
    body[10] = '\0';
    HttpResult result = run({.method = HttpMethod::Post,
                             .url = server.url("/echo"),
                             .headers = {{"Content-Type", "application/json"}},
                             .body = body});
    EXPECT_EQ(result.kind, HttpResultKind::Success);
    EXPECT_EQ(result.body, "got 300000");
    std::lock_guard lock(server.mutex);
    EXPECT_EQ(server.postedBody, body);
    EXPECT_EQ(server.postedType, "application/json");
}

TEST_F(CurlTransportTest, ErrorStatusIsAProtocolErrorThatKeepsTheBody) {
    HttpResult result = run({.url = server.url("/missing")});
    EXPECT_EQ(result.kind, HttpResultKind::ProtocolError);
    EXPECT_TRUE(result.isConnectionOrProtocolError());
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.body, "no such thing");
    EXPECT_NE(result.error, "");
}

TEST_F(CurlTransportTest, SlowServerTimesOut) {
    HttpResult result = run({.url = server.url("/stall"), .timeoutSeconds = 0.3});
    EXPECT_EQ(result.kind, HttpResultKind::TimedOut);
    EXPECT_FALSE(result.isConnectionOrProtocolError());
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error, "");
}

TEST_F(CurlTransportTest, RefusedConnectionIsAConnectionError) {
    RefusingPort refusing;
    HttpResult result = run({.url = refusing.url()});
    EXPECT_EQ(result.kind, HttpResultKind::ConnectionError);
    EXPECT_TRUE(result.isConnectionOrProtocolError());
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error, "");
}

TEST_F(CurlTransportTest, UnusableUrlEndsThroughPollAsOther) {
    for (const char* url : {"", "ftp://127.0.0.1/file", "http://[::1"}) {
        HttpResult result = run({.url = url});
        EXPECT_EQ(result.kind, HttpResultKind::Other) << url;
        EXPECT_EQ(result.status, 0) << url;
        EXPECT_NE(result.error, "") << url;
    }
}

TEST_F(CurlTransportTest, CancelledRequestInFlightNeverCallsBack) {
    int cancelledCalls = 0;
    HttpRequest stalled =
        client->send({.url = server.url("/stall")}, [&](const HttpResult&) { ++cancelledCalls; });
    ASSERT_TRUE(pollUntil([&] { return server.stallReached.load(); }));
    stalled.cancel();
    EXPECT_EQ(transport->activeCount(), 0);
    server.release();

    // A later request finishing shows the transport has moved on without reporting the cancelled one.
    HttpResult later = run({.url = server.url("/hello")});
    EXPECT_EQ(later.kind, HttpResultKind::Success);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(stalled.result().kind, HttpResultKind::Other);
}

}  // namespace
}  // namespace engine
