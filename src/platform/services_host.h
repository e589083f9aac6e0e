#pragma once

#include "platform/advert_network.h"
#include "platform/analytics_backend.h"
#include "platform/main_thread_queue.h"
#include "platform/service_routes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class World;
class HttpClient;
}  // namespace engine

namespace platform {

class HouseAdNetwork;
class ServicesEndpoint;

/// The game's outside services, wired into a world: the advert network, consent, analytics and
/// remote configuration, and the connectivity probe's address. Game code reaches them through
/// world().service<AdvertNetwork>(), <AnalyticsBackend>() and <ServiceRoutes>().
///
/// With no services URL it starts the embedded endpoint on a free loopback port; with one
/// (--services-url) the probe, configuration and events all go to that host instead.
class ServicesHost {
  public:
    struct Options {
        std::optional<std::string> servicesUrl;
        std::filesystem::path remoteConfigFile;  ///< assets/remote_config.json
        std::filesystem::path dataFolder;        ///< receives the events file of the embedded endpoint
    };

    /// Keep the host alive for as long as the world runs frames.
    ServicesHost(engine::World& world, engine::HttpClient& http, const Options& options);
    ~ServicesHost();
    ServicesHost(const ServicesHost&) = delete;
    ServicesHost& operator=(const ServicesHost&) = delete;

    const ServiceRoutes& routes() const { return routes_; }
    HouseAdNetwork& adverts() { return *adverts_; }
    AnalyticsBackend& analytics() { return *analytics_; }
    /// Null when a services URL was given.
    ServicesEndpoint* endpoint() { return endpoint_.get(); }

  private:
    MainThreadQueue queue_;
    std::unique_ptr<ServicesEndpoint> endpoint_;
    ServiceRoutes routes_;
    std::unique_ptr<AnalyticsBackend> analytics_;
    std::unique_ptr<HouseAdNetwork> adverts_;
};

}  // namespace platform
