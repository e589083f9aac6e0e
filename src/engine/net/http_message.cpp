/*
 * Builds the shared result for an over-long reply body and gives the fixed names of methods and
 * result kinds that log lines use.
 */
#include "engine/net/http_message.h"

#include <fmt/format.h>

namespace engine {

// The body stays empty. A status of 404 gives ProtocolError; 200, or 0 when none arrived, gives
// Other.
HttpResult bodyTooLong(int status, std::size_t maxBodyBytes) {
    HttpResult result;
    result.kind = status >= 400 ? HttpResultKind::ProtocolError : HttpResultKind::Other;
    result.status = status;
    result.error = fmt::format("reply body longer than {} bytes", maxBodyBytes);
    return result;
}

const char* toString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Post:
            return "POST";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "?";
}

const char* toString(HttpResultKind kind) {
    switch (kind) {
        case HttpResultKind::Success:
            return "success";
        case HttpResultKind::ConnectionError:
            return "connection error";
        case HttpResultKind::ProtocolError:
            return "protocol error";
        case HttpResultKind::TimedOut:
            return "timed out";
        case HttpResultKind::Other:
            return "other";
    }
    return "?";
}

}  // namespace engine
