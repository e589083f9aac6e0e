/*
 * Fetches remote parameters and posts analytics events through the HTTP client. Parameters pass
 * through three maps: setDefaults fills the defaults, a successful fetch sets its values aside,
 * and activate moves those into the map getString then reads, so a fetch alone changes nothing a
 * reader sees. Availability, defaults and activation report through the main-thread queue, while a
 * fetch reports from the HTTP completion itself.
 */
#include "platform/http_analytics_backend.h"

#include "engine/core/log.h"
#include "platform/bounded_json.h"

namespace platform {
namespace {

constexpr std::size_t kMaxEventReplyBytes = 4096;  // the reply to an event is not read

}  // namespace

using engine::logError;
using engine::logInfo;
using engine::logWarning;

HttpAnalyticsBackend::HttpAnalyticsBackend(engine::HttpClient& http, MainThreadQueue& queue,
                                           ServiceRoutes routes)
    : http_(http), queue_(queue), routes_(std::move(routes)) {}

HttpAnalyticsBackend::~HttpAnalyticsBackend() = default;

// Judged by the configured base alone: no request is sent, so Available does not mean that the
// host answers.
void HttpAnalyticsBackend::checkAvailability(std::function<void(AnalyticsAvailability)> onDone) {
    const auto status =
        routes_.base.empty() ? AnalyticsAvailability::Missing : AnalyticsAvailability::Available;
    queue_.post([onDone = std::move(onDone), status] { onDone(status); });
}

void HttpAnalyticsBackend::setDefaults(std::map<std::string, std::string> defaults,
                                       std::function<void()> onDone) {
    defaults_ = std::move(defaults);
    queue_.post(std::move(onDone));
}

// The completion captures this, so unlike an event post it needs the backend alive when it runs.
void HttpAnalyticsBackend::fetch(double /*maxCacheAgeSeconds*/,
                                 std::function<void(std::optional<std::string>)> onDone) {
    // Nothing is cached here, so every fetch asks the host.
    // No longer than the parser takes, so an endless answer stops at its limit.
    fetchRequest_ = http_.send(
        {.method = engine::HttpMethod::Get,
         .url = routes_.config(),
         .timeoutSeconds = fetchTimeoutSeconds,
         .maxBodyBytes = JsonLimits{}.maxBytes},
        [this, onDone = std::move(onDone)](const engine::HttpResult& result) { fetched(result, onDone); });
}

// Reports nullopt for success and a message for failure. Each failure returns before fetched_ is
// assigned, so values from an earlier fetch still waiting for activate survive a later failed one.
void HttpAnalyticsBackend::fetched(const engine::HttpResult& result,
                                   const std::function<void(std::optional<std::string>)>& onDone) {
    if (!result.succeeded()) {
        onDone(fmt::format("{} {} {}", engine::toString(result.kind), result.status, result.error));
        return;
    }
    std::string error;
    auto document = parseBoundedJson(result.body, {}, error);
    if (!document) {
        onDone("unreadable configuration: " + error);
        return;
    }
    if (!document->is_object()) {
        onDone("configuration is not a JSON object");
        return;
    }
    std::map<std::string, std::string> values;
    // Strings are stored bare, since dump would keep their quotes. Other values become JSON text:
    // 5 reads as "5", true as "true", and a nested object as its compact JSON.
    for (auto& [key, value] : document->items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    fetched_ = std::move(values);
    onDone(std::nullopt);
}

void HttpAnalyticsBackend::activate(std::function<void(bool)> onDone) {
    bool changed = false;
    if (fetched_) {
        // Compare before the move, which gives the fetched values away. On a first activation
        // active_ is empty, so a fetched {} reports no change, yet it still sets activated_ and
        // ends the use of the defaults.
        changed = *fetched_ != active_;
        active_ = std::move(*fetched_);
        // A moved-from optional still holds a value. Without the reset, a second activate would
        // compare and install the emptied-out map.
        fetched_.reset();
        activated_ = true;
    }
    queue_.post([onDone = std::move(onDone), changed] { onDone(changed); });
}

// An absent key and a parameter set to an empty string both read as "".
std::string HttpAnalyticsBackend::getString(const std::string& key) const {
    // Once fetched values are active, a parameter the host left out reads as absent rather than
    // as its default, so the caller can tell that the host sent nothing.
    const auto& values = activated_ ? active_ : defaults_;
    if (auto it = values.find(key); it != values.end()) return it->second;
    return {};
}

void HttpAnalyticsBackend::logEvent(const std::string& name,
                                    const std::vector<AnalyticsParameter>& parameters) {
    if (*eventsInFlight_ >= maxEventsInFlight) {
        logWarning("Analytics event '{}' dropped: {} events still in flight", name, *eventsInFlight_);
        return;
    }
    nlohmann::json body = {{"name", name}, {"parameters", nlohmann::json::object()}};
    // Names become object keys, so of two parameters with the same name the later value wins.
    for (const auto& p : parameters)
        body["parameters"][p.name] = p.value;
    ++*eventsInFlight_;
    // The callback captures this copy and the event name, not this, so it can lower the count
    // after the backend has been destroyed. It does so before testing the result, so failed posts
    // free their slot too.
    std::shared_ptr<int> inFlight = eventsInFlight_;
    http_
        .send({.method = engine::HttpMethod::Post,
               .url = routes_.events(),
               .headers = {{"Content-Type", "application/json"}},
               .body = body.dump(),
               .timeoutSeconds = 10.0,
               .maxBodyBytes = kMaxEventReplyBytes},
              [inFlight, name](const engine::HttpResult& result) {
                  --*inFlight;
                  if (!result.succeeded())
                      logWarning("Analytics event '{}' not delivered: {}", name,
                                 engine::toString(result.kind));
              })
        .detach();
}

}  // namespace platform

namespace platform {

const char* toString(AnalyticsAvailability availability) {
    // With no default label, the compiler can warn when an enumerator lacks a case; a value
    // without one falls through to "?".
    switch (availability) {
        case AnalyticsAvailability::Available:
            return "Available";
        case AnalyticsAvailability::Missing:
            return "Missing";
        case AnalyticsAvailability::Disabled:
            return "Disabled";
    }
    return "?";
}

}  // namespace platform
