/*
 * Settles the services address, then builds analytics and adverts on one shared queue and
 * registers them with the world. The order matters: the analytics backend takes its own copy of
 * the routes, so a later change to routes_ would not reach it.
 */
#include "platform/services_host.h"

#include "engine/scene/world.h"
#include "platform/house_ad_network.h"
#include "platform/http_analytics_backend.h"
#include "platform/services_endpoint.h"

namespace platform {

ServicesHost::ServicesHost(engine::World& world, engine::HttpClient& http, const Options& options) {
    queue_.attach(world);
    if (options.servicesUrl) {
        routes_ = ServiceRoutes::fromBase(*options.servicesUrl);
    } else {
        endpoint_ = std::make_unique<ServicesEndpoint>(ServicesEndpoint::Options{
            .remoteConfigFile = options.remoteConfigFile, .eventsFile = options.dataFolder / "events.jsonl"});
        // If the endpoint did not start, the base stays empty and the analytics backend reports
        // Missing.
        if (endpoint_->started()) routes_ = endpoint_->routes();
    }
    analytics_ = std::make_unique<HttpAnalyticsBackend>(http, queue_, routes_);
    adverts_ = std::make_unique<HouseAdNetwork>(world, queue_);
    // The world receives bare pointers; this object keeps ownership.
    world.provide<ServiceRoutes>(&routes_);
    world.provide<AnalyticsBackend>(analytics_.get());
    world.provide<AdvertNetwork>(adverts_.get());
}

// Defaulted here because the unique_ptr members need the complete types to delete them. Members go
// in reverse order, so adverts and analytics are destroyed before the queue they refer to.
ServicesHost::~ServicesHost() = default;

}  // namespace platform
