#include "engine/net/http_client.h"

#include "engine/core/log.h"

#include <string>
#include <utility>

namespace engine {

/// Shared by a handle and its client, so either may go first.
struct HttpRequestState {
    HttpClient* client = nullptr;  // set while in flight; the client clears it when it lets go
    HttpTransferId id = 0;
    HttpMethod method = HttpMethod::Get;
    std::string url;  // for the log line on failure
    std::size_t maxBodyBytes = 0;
    bool done = false;
    HttpResult result;
    HttpClient::Callback callback;
};

namespace {

HttpResult cancelledResult() {
    HttpResult result;
    result.kind = HttpResultKind::Other;
    result.error = "cancelled";
    return result;
}

void markCancelled(HttpRequestState& request) {
    request.client = nullptr;
    request.done = true;
    request.result = cancelledResult();
    request.callback = nullptr;
}

}  // namespace

HttpRequest::HttpRequest(std::shared_ptr<HttpRequestState> requestState) : state(std::move(requestState)) {}

HttpRequest::~HttpRequest() {
    cancel();
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        cancel();
        state = std::move(other.state);
    }
    return *this;
}

bool HttpRequest::done() const {
    return state && state->done;
}

const HttpResult& HttpRequest::result() const {
    static const HttpResult none;
    return state ? state->result : none;
}

void HttpRequest::cancel() {
    if (state && state->client) state->client->cancel(*state);
}

void HttpRequest::detach() {
    state.reset();
}

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transportToUse)
    : transport(std::move(transportToUse)) {}

HttpClient::~HttpClient() {
    for (auto& [id, request] : pending) {
        transport->cancel(id);
        markCancelled(*request);
    }
}

HttpRequest HttpClient::send(const HttpRequestDesc& request, Callback onDone) {
    auto state = std::make_shared<HttpRequestState>();
    state->client = this;
    state->id = transport->send(request);
    state->method = request.method;
    state->url = request.url;
    state->maxBodyBytes = request.maxBodyBytes;
    state->callback = std::move(onDone);
    pending.emplace(state->id, state);
    return HttpRequest(std::move(state));
}

void HttpClient::poll() {
    if (polling) return;
    struct PollingScope {
        bool& flag;
        explicit PollingScope(bool& f) : flag(f) { flag = true; }
        ~PollingScope() { flag = false; }
    } scope(polling);

    finished.clear();
    transport->poll(finished);
    // By index: a callback never touches this list, but keep no iterator across user code regardless.
    for (std::size_t i = 0; i < finished.size(); ++i)
        finish(finished[i]);
    finished.clear();
}

void HttpClient::finish(HttpCompletion& completion) {
    auto found = pending.find(completion.id);
    if (found == pending.end()) return;  // cancelled by an earlier callback in this poll
    std::shared_ptr<HttpRequestState> request = std::move(found->second);
    pending.erase(found);

    request->client = nullptr;
    request->done = true;
    request->result = std::move(completion.result);
    // The limit holds whichever transport moved the bytes.
    if (request->result.body.size() > request->maxBodyBytes)
        request->result = bodyTooLong(request->result.status, request->maxBodyBytes);
    if (!request->result.succeeded()) {
        logInfo("http: {} {} failed ({}): {}", toString(request->method), request->url,
                toString(request->result.kind), request->result.error);
    }
    // Moved out first so that the callback may drop the last handle without destroying itself mid-call.
    Callback callback = std::move(request->callback);
    request->callback = nullptr;
    if (callback) callback(request->result);
}

void HttpClient::cancel(HttpRequestState& request) {
    transport->cancel(request.id);
    HttpTransferId id = request.id;
    markCancelled(request);
    pending.erase(id);  // may release the client's share of `request`; the caller still holds one
}

}  // namespace engine
