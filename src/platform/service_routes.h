#pragma once

#include <string>

namespace platform {

/// The three routes of the services host (see docs/services.md):
///   HEAD or GET /probe   answers 204 No Content: the connectivity probe
///   GET /config          one JSON object of remote parameters, "GameData" among them
///   POST /events         one analytics event as {"name": ..., "parameters": {...}}
struct ServiceRoutes {
    std::string base;  ///< scheme, host and port, without a trailing slash

    std::string probe() const { return base + "/probe"; }
    std::string config() const { return base + "/config"; }
    std::string events() const { return base + "/events"; }

    /// Drops trailing slashes so routes join cleanly.
    static ServiceRoutes fromBase(std::string base);
};

}  // namespace platform
