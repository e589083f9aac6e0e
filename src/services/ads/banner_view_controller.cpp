/*
 * Runs the banner and medium rectangle views, which differ only in the format record given to the
 * constructor. LoadAd creates the view when there is none, attaches the listeners and requests an
 * advert; the loaded event then hides the view until ShowAd is called. Showing, hiding and
 * destroying do nothing while there is no view.
 */
#include "services/ads/banner_view_controller.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "services/ads/ads_manager.h"
#include "services/analytics_manager.h"

namespace Quenmar::Ads {

using engine::logError;
using engine::logInfo;

void BannerViewControllerBase::LoadAd() {
    auto* network = world().service<platform::AdvertNetwork>();
    AdsManager* ads = AdsManager::Instance();
    if (!network || !ads) {
        logError("{}: no advert network to load from", platform::toString(format_.format));
        return;
    }
    if (!_view) {
        logInfo("{}", format_.creating);
        DestroyAd();
        _view = network->createBannerView(format_.format, _adUnitId, format_.size, adPosition);
        // Attached once per view and before load, so that the first load's report is not missed.
        // Later loads reuse the view and its listeners.
        ListenToAdEvents();
        logInfo("{}", format_.created);
    }
    platform::AdRequest request = ads->GetAdRequest();
    logInfo("{}", format_.loading);
    _view->load(request);
}

void BannerViewControllerBase::ListenToAdEvents() {
    engine::Ref<BannerViewControllerBase> self = *this;
    _view->onLoaded = [self] {
        if (self) self->viewLoaded();
    };
    _view->onPaid = [self](const platform::AdValue& v) {
        if (self) self->paid(v);
    };
}

// HideAd writes its own log line, so the flag changes only the order of the two lines; the view
// ends up hidden in both cases.
void BannerViewControllerBase::viewLoaded() {
    if (format_.hideBeforeLog) HideAd();
    logInfo("{}{}", format_.loadedLog, _view ? _view->responseInfo() : std::string());
    if (!format_.hideBeforeLog) HideAd();
}

void BannerViewControllerBase::paid(const platform::AdValue& value) {
    logInfo("{}", fmt::format(fmt::runtime(format_.paid), value.valueMicros, value.currencyCode));
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // The paid event is logged locally in any case, but sent only once analytics has started;
    // earlier ones are not queued here.
    if (analytics && analytics->AnalyticsInitialized())
        analytics->SendCustomEvent(std::string(format_.eventName));
}

void BannerViewControllerBase::ShowAd() {
    if (!_view) return;
    logInfo("{}", format_.showing);
    _view->show();
}

void BannerViewControllerBase::HideAd() {
    if (!_view) return;
    logInfo("{}", format_.hiding);
    _view->hide();
}

void BannerViewControllerBase::DestroyAd() {
    if (!_view) return;
    logInfo("{}", format_.destroy);
    _view->destroy();
    // Clearing the pointer makes a second call harmless and lets the next LoadAd create a new
    // view.
    _view.reset();
}

void BannerViewControllerBase::LogResponseInfo() const {
    if (_view)
        logInfo("{} Response Info: {}", platform::toString(format_.format), _view->responseInfo());
    else
        logInfo("No {} view to log response info.", platform::toString(format_.format));
}

}  // namespace Quenmar::Ads
