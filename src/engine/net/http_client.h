#pragma once

#include "engine/net/curl_transport.h"
#include "engine/net/http_message.h"
#include "engine/net/http_transport.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class HttpClient;
struct HttpRequestState;

/// Owns one request in flight. Destroying the handle or calling cancel() aborts the request and its
/// callback never runs; detach() lets it finish unobserved. Coroutines wait on it by checking done()
/// once a frame.
class [[nodiscard]] HttpRequest {
  public:
    HttpRequest() = default;
    ~HttpRequest();
    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// True when the handle refers to a request, whether or not it has finished.
    bool valid() const { return state != nullptr; }
    /// True once the request has finished, been cancelled, or its client has gone.
    bool done() const;
    /// The ending; meaningful once done(). A cancelled request reads as Other.
    const HttpResult& result() const;

    void cancel();
    /// Lets the request run to completion, callback included, without this handle.
    void detach();

  private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<HttpRequestState> requestState);

    std::shared_ptr<HttpRequestState> state;
};

/// Game code's HTTP client. Requests progress only inside poll(), which the frame loop calls once a frame
/// on the main thread; callbacks run from there, never from send().
class HttpClient {
  public:
    using Callback = std::function<void(const HttpResult&)>;

    explicit HttpClient(std::unique_ptr<HttpTransport> transport);
    /// Cancels whatever is still in flight: those callbacks never run and their handles read done.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    HttpClient(HttpClient&&) = delete;
    HttpClient& operator=(HttpClient&&) = delete;

    HttpRequest send(const HttpRequestDesc& request, Callback onDone = {});
    /// Advances the transport and runs the callbacks of requests that finished. A callback may send or
    /// cancel requests but must not destroy the client; a poll() from inside a callback does nothing.
    void poll();

    /// Requests sent and neither finished nor cancelled.
    std::size_t pendingCount() const { return pending.size(); }

  private:
    friend class HttpRequest;
    void cancel(HttpRequestState& request);
    void finish(HttpCompletion& completion);

    std::unique_ptr<HttpTransport> transport;
    std::unordered_map<HttpTransferId, std::shared_ptr<HttpRequestState>> pending;
    std::vector<HttpCompletion> finished;  // kept between polls so a quiet frame allocates nothing
    bool polling = false;
};

}  // namespace engine
