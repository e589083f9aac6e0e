#pragma once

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
};

/// How a request ended. Connection and protocol errors are told apart from every other ending because
/// callers treat "the service could not be reached or answered badly" differently from a time-out.
enum class HttpResultKind {
    Success,          ///< The server answered with a status below 400.
    ConnectionError,  ///< No exchange: the host did not resolve, refused, or the link broke.
    ProtocolError,    ///< The server answered with a status of 400 or more, or an unreadable reply.
    TimedOut,         ///< The time-out passed before the exchange finished.
    Other,            ///< Anything else: a bad URL, a local failure, or the request was cancelled.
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

const char* toString(HttpMethod method);
const char* toString(HttpResultKind kind);

}  // namespace engine
