#include "engine/net/http_message.h"

namespace engine {

const char* toString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Post:
            return "POST";
    }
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
