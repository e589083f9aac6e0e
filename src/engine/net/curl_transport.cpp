/*
 * Runs HTTP requests on libcurl's multi interface without blocking the caller. Sending builds a
 * heap-allocated transfer, configures its easy handle and adds it to the shared multi handle; the
 * network work then happens inside poll. When libcurl reports a transfer done, the private pointer
 * on its easy handle leads back to the buffers, a result is made from them and the transfer is
 * released. A request that cannot start still gets an id, and its failure waits for the next poll.
 */
#include "engine/net/curl_transport.h"

#include "engine/core/log.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;

// Redirects beyond this count end the request as a protocol error.
constexpr long maxRedirects = 5;

// Global set-up is per process, so the first transport does it and later ones skip it. A failure
// is logged and not retried.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) logError("http: libcurl failed to initialise");
    });
}

/// One transfer's buffers; libcurl reads and writes them until the transfer leaves the multi handle.
struct Transfer {
    HttpTransferId id = 0;
    EasyPtr easy;
    ListPtr headers;
    std::string requestBody;
    std::string responseBody;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLong = false;  // the body passed maxBodyBytes and the transfer was stopped
    char errorText[CURL_ERROR_SIZE] = {};
};

// libcurl's write callback, run from curl_multi_perform for each piece of the body. The stored
// size never passes the limit, so the subtraction cannot wrap. With a limit of 10 and 8 bytes
// held, a piece of 2 is kept and a piece of 3 is refused whole.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (bytes > transfer.maxBodyBytes - transfer.responseBody.size()) {
        // Taking fewer bytes than offered makes libcurl end the transfer at once.
        transfer.bodyTooLong = true;
        return 0;
    }
    transfer.responseBody.append(data, bytes);
    return bytes;
}

/// Collects the first failing option so configuration reads as a plain list.
class Options {
  public:
    explicit Options(CURL* easyHandle) : easy(easyHandle) {}

    // After the first failure later calls do nothing, so result() keeps the original cause.
    // curl_easy_setopt is variadic, so the argument must already have the option's type: 1L rather
    // than 1, curl_off_t for the large size.
    template <typename Value>
    Options& set(CURLoption option, Value value) {
        if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
        return *this;
    }
    CURLcode result() const { return code; }

  private:
    CURL* easy;
    CURLcode code = CURLE_OK;
};

// The list comes back null for a Get or Head without headers, and the caller then leaves the
// option unset.
ListPtr buildHeaders(const HttpRequestDesc& request) {
    ListPtr list;
    bool hasExpect = false;
    for (const HttpHeader& header : request.headers) {
        // "Name;" is how libcurl is told to send a header with an empty value; "Name:" would remove it.
        std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        list.reset(curl_slist_append(list.release(), line.c_str()));
        if (curl_strequal(header.name.c_str(), "Expect")) hasExpect = true;
    }
    // Without this, larger bodies wait for a "100 Continue" that many servers never send.
    if (request.method == HttpMethod::Post && !hasExpect)
        list.reset(curl_slist_append(list.release(), "Expect:"));
    return list;
}

// libcurl keeps raw pointers into the transfer, so it must stay at one address until it leaves the
// multi handle. The request may go once this returns: libcurl copies the URL, and the Post case
// copies the body.
CURLcode configure(Transfer& transfer, const HttpRequestDesc& request) {
    transfer.maxBodyBytes = request.maxBodyBytes;
    Options options(transfer.easy.get());
    options.set(CURLOPT_URL, request.url.c_str())
        .set(CURLOPT_PRIVATE, static_cast<void*>(&transfer))
        .set(CURLOPT_NOSIGNAL, 1L)
        .set(CURLOPT_PROTOCOLS_STR, "http,https")
        .set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https")
        .set(CURLOPT_FOLLOWLOCATION, 1L)
        .set(CURLOPT_MAXREDIRS, maxRedirects)
        .set(CURLOPT_WRITEFUNCTION, appendBody)
        .set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer))
        .set(CURLOPT_ERRORBUFFER, transfer.errorText);
    if (request.timeoutSeconds > 0.0) {
        // Rounded up because libcurl reads 0 as no time-out: 0.0004 seconds becomes 1 ms, not 0.
        options.set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(request.timeoutSeconds * 1000.0)));
    }
    switch (request.method) {
        case HttpMethod::Get:
            options.set(CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Head:
            options.set(CURLOPT_NOBODY, 1L);
            break;
        case HttpMethod::Post:
            // libcurl does not copy POSTFIELDS, so the bytes live in the transfer. The explicit
            // size lets the body contain zero bytes.
            transfer.requestBody = request.body;
            options.set(CURLOPT_POST, 1L)
                .set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.requestBody.size()))
                .set(CURLOPT_POSTFIELDS, transfer.requestBody.data());
            break;
    }
    transfer.headers = buildHeaders(request);
    if (transfer.headers) options.set(CURLOPT_HTTPHEADER, transfer.headers.get());
    return options.result();
}

HttpResult failure(HttpResultKind kind, std::string error) {
    HttpResult result;
    result.kind = kind;
    result.error = std::move(error);
    return result;
}

HttpResult resultOf(Transfer& transfer, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    // Checked before the code, because the refused write comes back as a write error that would
    // hide the real cause.
    if (transfer.bodyTooLong) return bodyTooLong(static_cast<int>(status), transfer.maxBodyBytes);
    HttpResult result;
    result.kind = classifyCurlResult(code, static_cast<int>(status));
    if (code != CURLE_OK) {
        // The buffer starts zeroed, so an empty one means libcurl left no detail and the generic
        // text is used.
        result.error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
        return result;  // a reply cut short is not a reply: no status, no body
    }
    result.status = static_cast<int>(status);
    result.body = std::move(transfer.responseBody);
    // Only a status of 400 or more gets here: a 404 keeps its body and reads "server answered
    // 404".
    if (result.kind != HttpResultKind::Success) result.error = fmt::format("server answered {}", status);
    return result;
}

}  // namespace

struct CurlTransport::Impl {
    CURLM* multi = nullptr;
    HttpTransferId nextId = 1;
    std::unordered_map<HttpTransferId, std::unique_ptr<Transfer>> active;
    std::vector<HttpCompletion> failedToStart;  // reported by the next poll, like any other ending

    // Removal comes first because erasing frees the easy handle, which must not still be in the
    // multi handle. The reference dangles afterwards.
    void release(Transfer& transfer) {
        HttpTransferId id = transfer.id;  // copied: erasing destroys the transfer
        curl_multi_remove_handle(multi, transfer.easy.get());
        active.erase(id);
    }
};

CurlTransport::CurlTransport() : impl(std::make_unique<Impl>()) {
    initialiseCurlOnce();
    impl->multi = curl_multi_init();
    if (!impl->multi) logError("http: libcurl could not create a multi handle");
}

// Transfers still running end without a completion. Each leaves the multi handle before its easy
// handle is freed, and the multi handle goes last.
CurlTransport::~CurlTransport() {
    for (auto& [id, transfer] : impl->active)
        curl_multi_remove_handle(impl->multi, transfer->easy.get());
    impl->active.clear();
    if (impl->multi) curl_multi_cleanup(impl->multi);
}

HttpTransferId CurlTransport::send(const HttpRequestDesc& request) {
    HttpTransferId id = impl->nextId++;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->easy.reset(curl_easy_init());
    if (!impl->multi || !transfer->easy) {
        impl->failedToStart.push_back({id, failure(HttpResultKind::Other, "could not create a transfer")});
        return id;
    }
    if (CURLcode code = configure(*transfer, request); code != CURLE_OK) {
        impl->failedToStart.push_back({id, failure(HttpResultKind::Other, curl_easy_strerror(code))});
        return id;
    }
    if (CURLMcode code = curl_multi_add_handle(impl->multi, transfer->easy.get()); code != CURLM_OK) {
        impl->failedToStart.push_back({id, failure(HttpResultKind::Other, curl_multi_strerror(code))});
        return id;
    }
    impl->active.emplace(id, std::move(transfer));
    return id;
}

// Appends to the caller's list without clearing it. If there is no multi handle, nothing ever
// becomes active, so the early return keeps a null handle away from libcurl.
void CurlTransport::poll(std::vector<HttpCompletion>& finished) {
    for (HttpCompletion& completion : impl->failedToStart)
        finished.push_back(std::move(completion));
    impl->failedToStart.clear();
    if (impl->active.empty()) return;

    int running = 0;
    if (CURLMcode code = curl_multi_perform(impl->multi, &running); code != CURLM_OK) {
        logError("http: libcurl multi perform failed: {}", curl_multi_strerror(code));
        // The transfers stay active, so the next poll tries them again.
        return;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        Transfer& transfer = *static_cast<Transfer*>(owner);
        // The result must be built before the release, which frees the buffers and invalidates the
        // message.
        finished.push_back({transfer.id, resultOf(transfer, message->data.result)});
        impl->release(transfer);
    }
}

// A cancelled id yields no completion later, even if it had failed to start. An unknown or already
// reported id changes nothing.
void CurlTransport::cancel(HttpTransferId id) {
    if (auto found = impl->active.find(id); found != impl->active.end()) {
        impl->release(*found->second);
        return;
    }
    std::erase_if(impl->failedToStart,
                  [id](const HttpCompletion& completion) { return completion.id == id; });
}

int CurlTransport::activeCount() const {
    return static_cast<int>(impl->active.size() + impl->failedToStart.size());
}

// The status matters only with CURLE_OK: 399 is Success and 400 a ProtocolError, while a time-out
// stays TimedOut whatever status came before it.
HttpResultKind classifyCurlResult(int curlCode, int status) {
    switch (static_cast<CURLcode>(curlCode)) {
        case CURLE_OK:
            return status >= 400 ? HttpResultKind::ProtocolError : HttpResultKind::Success;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpResultKind::TimedOut;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return HttpResultKind::ConnectionError;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_PARTIAL_FILE:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_HTTP_RETURNED_ERROR:
            return HttpResultKind::ProtocolError;
        default:
            return HttpResultKind::Other;
    }
}

}  // namespace engine
