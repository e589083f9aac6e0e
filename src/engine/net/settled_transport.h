#pragma once

#include "engine/net/http_transport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Wraps a transport so that every transfer ends within the first poll after its send, and the
/// transfers of one poll are reported in the order they were sent. A run at a fixed frame time
/// then sees each reply on the same frame however fast the network answers; the game itself
/// uses the bare transport and never waits.
class SettledTransport final : public HttpTransport {
  public:
    /// A poll waits at most `waitLimitSeconds` of real time; a transfer that outlasts it (one
    /// without a time-out of its own, say) is reported by a later poll as it would be unwrapped.
    explicit SettledTransport(std::unique_ptr<HttpTransport> inner, double waitLimitSeconds = 30.0);

    HttpTransferId send(const HttpRequestDesc& request) override;
    void poll(std::vector<HttpCompletion>& finished) override;
    void cancel(HttpTransferId id) override;

  private:
    void take();

    std::unique_ptr<HttpTransport> inner_;
    double waitLimitSeconds_;
    struct Sent {
        HttpTransferId id;
        std::uint64_t order;  // counts sends
    };
    struct Done {
        std::uint64_t order;
        HttpCompletion completion;
    };
    std::uint64_t sends_ = 0;
    std::vector<Sent> inFlight_;
    std::vector<HttpCompletion> arrived_;  // both reused between polls
    std::vector<Done> batch_;
};

}  // namespace engine
