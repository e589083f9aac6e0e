#pragma once

#include "engine/net/http_transport.h"

#include <memory>

namespace engine {

/// The network transport: libcurl's multi interface, advanced by poll() on the caller's thread.
class CurlTransport final : public HttpTransport {
  public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpTransferId send(const HttpRequestDesc& request) override;
    void poll(std::vector<HttpCompletion>& finished) override;
    void cancel(HttpTransferId id) override;

    int activeCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

/// Maps a libcurl result code and the HTTP status it left to the kind of ending callers act on.
HttpResultKind classifyCurlResult(int curlCode, int status);

}  // namespace engine
