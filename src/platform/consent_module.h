#pragma once

#include "platform/advert_network.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ConsentStatus : std::uint8_t { Unknown, NotRequired, Required, Obtained };
const char* toString(ConsentStatus status);

/// Which privacy rules to act out, for testing a form outside the region that requires it.
enum class DebugGeography : std::uint8_t { Disabled = 0, Eea = 1, NotEea = 2 };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

/// The user-consent part of the advert network.
class ConsentModule {
  public:
    virtual ~ConsentModule() = default;
    virtual ConsentStatus status() const = 0;
    /// Asks which rules apply; completes with an error or none.
    virtual void update(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<AdError>)> onDone) = 0;
    /// Shows the consent form when the status requires one; completes once it is answered.
    virtual void loadAndShowFormIfRequired(std::function<void(std::optional<AdError>)> onDone) = 0;
    /// Whether adverts may be requested with personalisation under the answers given.
    virtual bool canRequestAds() const = 0;
};

}  // namespace platform
