/*
 * Settles whether adverts may be personalised, from the saved settings or from the consent module,
 * and reports once through the callback given to GatherConsent. Without a saved answer, control
 * runs from update to updated and, when a form is required, on to formDone. Every path ends in
 * complete, which the advert service waits for before starting the network.
 */
#include "services/ads/ad_consent_controller.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "frontend/keys/keys.h"
#include "services/ads/ads_manager.h"

namespace Quenmar::Ads {

using engine::logError;
using engine::logInfo;
namespace Keys = Korvath::Keys;

// Null when the world has no advert network. GatherConsent and CanRequestAds test for that;
// updated and formDone do not, as they run only after a module has answered.
platform::ConsentModule* AdConsentController::consent() const {
    auto* network = world().service<platform::AdvertNetwork>();
    return network ? &network->consent() : nullptr;
}

void AdConsentController::GatherConsent(std::function<void(std::optional<std::string>)> onComplete) {
    onComplete_ = std::move(onComplete);
    auto* prefs = world().service<engine::Preferences>();
    // A saved answer ends the matter without touching the module: 1 means personalised, and
    // another number means not.
    if (prefs && prefs->hasKey(Keys::QuenmarUmpConfig)) {
        isPersonalized_ = prefs->getInt(Keys::QuenmarUmpConfig) == 1;
        complete(std::nullopt);
        return;
    }
    logInfo("Gathering consent.");
    platform::ConsentModule* module = consent();
    if (!module) {
        complete("no consent module");
        return;
    }
    platform::ConsentRequestParameters parameters{.tagForUnderAgeOfConsent = false,
                                                  .debugGeography = DebugGeography,
                                                  .testDeviceHashedIds = AdsManager::TestDeviceIds};
    // The module may answer after this component has gone, so the callback holds a handle and
    // tests it instead of capturing this.
    engine::Ref<AdConsentController> self = *this;
    module->update(parameters, [self](std::optional<platform::AdError> error) {
        if (self) self->updated(error);
    });
}

void AdConsentController::updated(const std::optional<platform::AdError>& error) {
    if (error) {
        complete(error->message);
        return;
    }
    platform::ConsentModule* module = consent();
    if (module->status() == platform::ConsentStatus::Required) {
        engine::Ref<AdConsentController> self = *this;
        module->loadAndShowFormIfRequired([self](std::optional<platform::AdError> formError) {
            if (self) self->formDone(formError);
        });
        return;
    }
    isPersonalized_ = true;
    store(true);
    complete(std::nullopt);
}

void AdConsentController::formDone(const std::optional<platform::AdError>& error) {
    if (error) {
        complete(error->message);
        return;
    }
    isPersonalized_ = consent()->canRequestAds();
    store(isPersonalized_);
    complete(std::nullopt);
}

void AdConsentController::store(bool personalised) {
    // Without a settings service nothing is kept, and the next GatherConsent asks the module
    // again.
    if (auto* prefs = world().service<engine::Preferences>()) {
        prefs->setInt(Keys::QuenmarUmpConfig, personalised ? 1 : 0);
        prefs->save();
    }
}

void AdConsentController::complete(std::optional<std::string> error) {
    // The member is emptied before the call, so a callback runs at most once and may itself start
    // another GatherConsent.
    if (auto done = std::exchange(onComplete_, {})) done(std::move(error));
}

bool AdConsentController::CanRequestAds() const {
    platform::ConsentModule* module = consent();
    return module && module->canRequestAds();
}

}  // namespace Quenmar::Ads
