/*
 * Each send gets a rising number that stays in inFlight_ until its reply comes. poll() calls
 * take() repeatedly to move replies from the inner transport into batch_, until nothing is in
 * flight or the time limit passes, then sorts batch_ by number and hands it on. cancel() drops the
 * entry, so a late reply finds no match and is discarded.
 */
#include "engine/net/settled_transport.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

SettledTransport::SettledTransport(std::unique_ptr<HttpTransport> inner, double waitLimitSeconds)
    : inner_(std::move(inner)), waitLimitSeconds_(waitLimitSeconds) {}

HttpTransferId SettledTransport::send(const HttpRequestDesc& request) {
    const HttpTransferId id = inner_->send(request);
    inFlight_.push_back({id, sends_++});
    return id;
}

void SettledTransport::take() {
    arrived_.clear();
    inner_->poll(arrived_);
    for (HttpCompletion& completion : arrived_) {
        const auto sent = std::find_if(inFlight_.begin(), inFlight_.end(),
                                       [&](const Sent& s) { return s.id == completion.id; });
        if (sent == inFlight_.end()) continue;  // cancelled, or never ours
        // The order is read before the erase below, which invalidates `sent`.
        batch_.push_back({sent->order, std::move(completion)});
        inFlight_.erase(sent);
    }
}

void SettledTransport::poll(std::vector<HttpCompletion>& finished) {
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::duration<double>(waitLimitSeconds_);
    batch_.clear();
    // This first take() runs before the deadline is looked at, so even a limit of zero collects
    // the replies that are ready.
    take();
    // A millisecond between polls: a loopback reply takes about that, and spinning would only
    // starve the thread that serves it.
    while (!inFlight_.empty() && Clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        take();
    }
    // The order of sending, not of arrival.
    std::sort(batch_.begin(), batch_.end(), [](const Done& a, const Done& b) { return a.order < b.order; });
    for (Done& done : batch_)
        finished.push_back(std::move(done.completion));
    batch_.clear();
}

void SettledTransport::cancel(HttpTransferId id) {
    inner_->cancel(id);
    std::erase_if(inFlight_, [id](const Sent& s) { return s.id == id; });
}

}  // namespace engine
