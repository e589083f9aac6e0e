#pragma once

#include "engine/net/http_message.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Names one transfer for the lifetime of its transport; never reused.
using HttpTransferId = std::uint64_t;

struct HttpCompletion {
    HttpTransferId id = 0;
    HttpResult result;
};

/// Moves bytes for HttpClient. Injected so that tests and deterministic runs can replace the network.
/// Everything happens on the caller's thread: send() and cancel() never block, and results appear only
/// through poll(). A transport stops reading a reply once its body passes the request's
/// maxBodyBytes.
class HttpTransport {
  public:
    virtual ~HttpTransport() = default;

    /// Starts a transfer. Failures, even immediate ones, are reported by a later poll().
    virtual HttpTransferId send(const HttpRequestDesc& request) = 0;
    /// Advances every transfer without blocking and appends those that finished to `finished`.
    virtual void poll(std::vector<HttpCompletion>& finished) = 0;
    /// Abandons a transfer; it will not be reported. Unknown or finished ids are ignored.
    virtual void cancel(HttpTransferId id) = 0;
};

}  // namespace engine
