#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Limits on text that arrives from the network, so a hostile or broken server cannot make the
/// game spend unbounded memory or stack on it.
struct JsonLimits {
    std::size_t maxBytes = 64 * 1024;
    int maxDepth = 16;  ///< nesting of objects and arrays
};

/// Parses `text` as JSON within the limits. On failure returns nothing and sets `error` to a
/// message that says why (the parser's own message for malformed text).
std::optional<nlohmann::json> parseBoundedJson(std::string_view text, const JsonLimits& limits,
                                               std::string& error);

}  // namespace platform
