#pragma once

#include "platform/service_routes.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace platform {

/// The game's own services host on a free loopback port, so the game runs with no set-up and
/// sends nothing off the machine. It answers the probe with 204, serves the remote parameters
/// from a JSON file and appends events, one JSON line each, to a file that never grows past
/// maxEventBytes: when full, it becomes `<file>.1` and a new one starts.
///
/// Requests are served on the endpoint's own threads; the game only talks to it over HTTP.
class ServicesEndpoint {
  public:
    struct Options {
        std::filesystem::path remoteConfigFile;  ///< served by GET /config
        std::filesystem::path eventsFile;        ///< appended by POST /events
        std::uintmax_t maxEventBytes = 256 * 1024;
    };

    /// Binds 127.0.0.1 on a free port and starts serving. started() tells whether that worked.
    explicit ServicesEndpoint(Options options);
    /// Stops serving and joins the threads.
    ~ServicesEndpoint();
    ServicesEndpoint(const ServicesEndpoint&) = delete;
    ServicesEndpoint& operator=(const ServicesEndpoint&) = delete;

    bool started() const;
    int port() const;
    ServiceRoutes routes() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
