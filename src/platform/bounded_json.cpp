/*
 * Rejects oversized text before parsing, then parses with a callback that watches nesting, and
 * turns oversized, too deep or malformed text into an empty result plus a message.
 */
#include "platform/bounded_json.h"

#include <fmt/format.h>

namespace platform {
namespace {

// Thrown to stop the parse at once; returning false from the callback would only drop the value
// and read on.
struct TooDeep {};

}  // namespace

std::optional<nlohmann::json> parseBoundedJson(std::string_view text, const JsonLimits& limits,
                                               std::string& error) {
    if (text.size() > limits.maxBytes) {
        error = fmt::format("text of {} bytes exceeds the limit of {} bytes", text.size(), limits.maxBytes);
        return std::nullopt;
    }
    // The depth check runs while parsing, before a deep document is ever built.
    const int maxDepth = limits.maxDepth;
    auto checkDepth = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost bracket has depth 0, so with a limit of 16 the seventeenth nested one
        // throws.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), checkDepth);
    } catch (const TooDeep&) {
        error = fmt::format("nesting deeper than {} levels", maxDepth);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace platform
