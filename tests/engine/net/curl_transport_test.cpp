#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

/// Bytes in the answer of "/flood": far more than any request of the game wants.
constexpr std::size_t kFloodBytes = std::size_t{256} << 20;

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
        // A host that answers with kFloodBytes, made as they are sent ("?chunked": without a length
        // up front; "?status=N": with that status). `floodSent` counts what went out.
        server.Get("/flood", [this](const httplib::Request& request, httplib::Response& response) {
            floodSent = 0;
            floodEnded = false;
            if (request.has_param("status")) response.status = std::stoi(request.get_param_value("status"));
            const auto ended = [this](bool) { floodEnded = true; };
            if (request.has_param("chunked")) {
                response.set_chunked_content_provider(
                    "application/octet-stream",
                    [this](std::size_t offset, httplib::DataSink& sink) {
                        if (offset >= kFloodBytes) {
                            sink.done();
                            return true;
                        }
                        return sendFlood(kFloodBytes - offset, sink);
                    },
                    ended);
            } else {
                response.set_content_provider(
                    kFloodBytes, "application/octet-stream",
                    [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                        return sendFlood(length, sink);
                    },
                    ended);
            }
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
    std::atomic<std::size_t> floodSent = 0;
    std::atomic<bool> floodEnded = false;

  private:
    bool sendFlood(std::size_t left, httplib::DataSink& sink) {
        static const std::string piece(64 * 1024, 'x');
        const std::size_t bytes = std::min(left, piece.size());
        if (!sink.write(piece.data(), bytes)) return false;
        floodSent += bytes;
        return true;
    }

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

/// Starts the count of the process's peak memory afresh from what it holds now.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
/// The most memory the process has held since the last reset, in KiB; -1 where the system does
/// not tell.
long peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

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

TEST_F(CurlTransportTest, ABodyPastItsLimitStopsTheTransferAndNothingOfItIsKept) {
    const struct {
        const char* name;
        const char* path;
        std::size_t maxBodyBytes;
        HttpResultKind kind;
        int status;
    } cases[] = {
        {"a length past the limit", "/flood", 64 * 1024, HttpResultKind::Other, 200},
        {"an answer of unknown length", "/flood?chunked", 64 * 1024, HttpResultKind::Other, 200},
        {"a probe, which wants no body", "/flood?chunked", 0, HttpResultKind::Other, 200},
        {"an error page is still a protocol error", "/flood?status=503", 0, HttpResultKind::ProtocolError,
         503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetPeakMemory();
        const long before = peakMemoryKiB();
        HttpResult result =
            run({.url = server.url(c.path), .timeoutSeconds = 60, .maxBodyBytes = c.maxBodyBytes});
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body.size(), 0u);
        EXPECT_NE(result.error.find("longer than " + std::to_string(c.maxBodyBytes) + " bytes"),
                  std::string::npos)
            << result.error;
        // The host finds the connection closed long before its answer is out; what socket
        // buffers hold on the way is all it gets to send.
        ASSERT_TRUE(pollUntil([&] { return server.floodEnded.load(); }));
        EXPECT_LT(server.floodSent.load(), kFloodBytes / 8);
        const long after = peakMemoryKiB();
        if (before > 0 && after > 0) {
            EXPECT_LT(after - before, 32 * 1024) << "KiB more at the peak";
        }
    }
}

}  // namespace
}  // namespace engine
