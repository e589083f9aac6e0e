#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class AnalyticsAvailability { Available, Missing, Disabled };
const char* toString(AnalyticsAvailability availability);

struct AnalyticsParameter {
    std::string name;
    std::string value;
};

/// The analytics and remote-configuration service. Completions run later on the main thread;
/// a failed step completes with an error text.
class AnalyticsBackend {
  public:
    virtual ~AnalyticsBackend() = default;

    /// Must report Available before anything else is asked.
    virtual void checkAvailability(std::function<void(AnalyticsAvailability)> onDone) = 0;
    /// Values that a read returns until a fetch has been activated.
    virtual void setDefaults(std::map<std::string, std::string> defaults, std::function<void()> onDone) = 0;
    /// Fetches the remote values; with a maximum cache age of 0 the server is always asked.
    virtual void fetch(double maxCacheAgeSeconds,
                       std::function<void(std::optional<std::string> error)> onDone) = 0;
    /// Makes the last fetched values the ones reads return; completes with whether anything changed.
    virtual void activate(std::function<void(bool changed)> onDone) = 0;
    /// The active value of a parameter as text: the activated fetch's, or before any the default;
    /// empty when absent.
    virtual std::string getString(const std::string& key) const = 0;

    virtual void logEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

}  // namespace platform
