#pragma once

#include "engine/net/http_client.h"
#include "platform/analytics_backend.h"
#include "platform/main_thread_queue.h"
#include "platform/service_routes.h"

#include <memory>

namespace platform {

/// Analytics and remote configuration over plain HTTP against the services host: the fetch asks
/// GET /config, events go to POST /events. Nothing blocks: every step completes from a later
/// frame's poll of the HTTP client.
class HttpAnalyticsBackend final : public AnalyticsBackend {
  public:
    /// Seconds a fetch may take before it counts as failed.
    double fetchTimeoutSeconds = 10.0;
    /// Events in flight at once; more are dropped with a warning while the host is slow.
    int maxEventsInFlight = 32;

    HttpAnalyticsBackend(engine::HttpClient& http, MainThreadQueue& queue, ServiceRoutes routes);
    ~HttpAnalyticsBackend() override;

    void checkAvailability(std::function<void(AnalyticsAvailability)> onDone) override;
    void setDefaults(std::map<std::string, std::string> defaults, std::function<void()> onDone) override;
    void fetch(double maxCacheAgeSeconds, std::function<void(std::optional<std::string>)> onDone) override;
    void activate(std::function<void(bool)> onDone) override;
    std::string getString(const std::string& key) const override;
    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    int eventsInFlight() const { return *eventsInFlight_; }

  private:
    void fetched(const engine::HttpResult& result,
                 const std::function<void(std::optional<std::string>)>& onDone);

    engine::HttpClient& http_;
    MainThreadQueue& queue_;
    ServiceRoutes routes_;
    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
    bool activated_ = false;  // a fetch has been activated: reads see its values alone
    engine::HttpRequest fetchRequest_;
    // Shared with the callbacks of detached event posts, which may outlive this backend's polls.
    std::shared_ptr<int> eventsInFlight_ = std::make_shared<int>(0);
};

}  // namespace platform
