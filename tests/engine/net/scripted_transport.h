/*
 * Plays the network for a test: finish() queues a completion, the next poll() hands over the queue
 * and empties it, and sends and cancels are only written down.
 */
#pragma once

#include "engine/net/http_transport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::testing {

/// Reports whatever the test scripts, on the next poll, and records what the client asked of it.
class ScriptedTransport final : public HttpTransport {
  public:
    HttpTransferId send(const HttpRequestDesc& request) override {
        sent.push_back(request);
        // Ids run 1, 2, 3 in the order of sending, so a test can name a transfer without being
        // told its id.
        return nextId++;
    }
    void poll(std::vector<HttpCompletion>& finished) override {
        for (HttpCompletion& completion : scripted)
            finished.push_back(std::move(completion));
        scripted.clear();
    }
    void cancel(HttpTransferId id) override { cancelled.push_back(id); }

    // The id isn't checked against sent or cancelled; pass one that send() has given out.
    void finish(HttpTransferId id, int status, std::string body) {
        HttpResult result;
        result.kind = HttpResultKind::Success;
        result.status = status;
        result.body = std::move(body);
        scripted.push_back({id, std::move(result)});
    }
    bool wasCancelled(HttpTransferId id) const {
        return std::find(cancelled.begin(), cancelled.end(), id) != cancelled.end();
    }

    std::vector<HttpRequestDesc> sent;
    std::vector<HttpTransferId> cancelled;
    std::vector<HttpCompletion> scripted;
    HttpTransferId nextId = 1;
};

}  // namespace engine::testing
