#pragma once

#include "engine/scene/component.h"
#include "platform/consent_module.h"

#include <functional>
#include <optional>
#include <string>

namespace Quenmar::Ads {

/// Gathers the user's advertising consent once and keeps the outcome in the saved settings, so
/// the consent module is asked only until an outcome has been stored.
class AdConsentController : public engine::Component {
  public:
    /// Which privacy rules the consent module acts out (a designer's test setting).
    platform::DebugGeography DebugGeography = platform::DebugGeography::Disabled;

    bool IsPersonalized() const { return isPersonalized_; }
    /// Completes with the error message, or none on success.
    void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);
    bool CanRequestAds() const;

  private:
    platform::ConsentModule* consent() const;
    void updated(const std::optional<platform::AdError>& error);
    void formDone(const std::optional<platform::AdError>& error);
    void store(bool personalised);
    void complete(std::optional<std::string> error);

    bool isPersonalized_ = false;
    std::function<void(std::optional<std::string>)> onComplete_;
};

}  // namespace Quenmar::Ads
