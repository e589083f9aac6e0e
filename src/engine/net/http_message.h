#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Head, Post };

struct HttpHeader {
    std::string name;
    std::string value;
};

/// What to send. Plain data, so requests can be built with designated initialisers.
struct HttpRequestDesc {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;              ///< Sent only with Post.
    double timeoutSeconds = 10.0;  ///< Limit on the whole exchange, in seconds; zero or less means none.
    /// Longest reply body wanted, in bytes. A longer one ends the transfer as soon as it passes the
    /// limit, so a hostile host cannot fill memory: the result keeps the status and no body, and
    /// reads as a protocol error for a status of 400 or more and as Other below. Zero wants no body:
    /// its first byte ends the transfer.
    std::size_t maxBodyBytes = 1 << 20;
};

/// How a request ended. Connection and protocol errors are told apart from every other ending because
/// callers treat "the service could not be reached or answered badly" differently from a time-out.
enum class HttpResultKind {
    Success,          ///< The server answered with a status below 400.
    ConnectionError,  ///< No exchange: the host did not resolve, refused, or the link broke.
    ProtocolError,    ///< The server answered with a status of 400 or more, or an unreadable reply.
    TimedOut,         ///< The time-out passed before the exchange finished.
    Other,            ///< Anything else: a bad URL, a local failure, a reply body past the request's
                      ///< limit, or the request was cancelled.
};

struct HttpResult {
    HttpResultKind kind = HttpResultKind::Other;
    int status = 0;  ///< HTTP status code; 0 when no response arrived.
    std::string body;
    std::string error;  ///< Human-readable cause when kind is not Success; empty otherwise.

    bool succeeded() const { return kind == HttpResultKind::Success; }
    bool isConnectionOrProtocolError() const {
        return kind == HttpResultKind::ConnectionError || kind == HttpResultKind::ProtocolError;
    }
};

/// The ending of a reply whose body passed the request's limit of `maxBodyBytes`.
HttpResult bodyTooLong(int status, std::size_t maxBodyBytes);

const char* toString(HttpMethod method);
const char* toString(HttpResultKind kind);

}  // namespace engine
