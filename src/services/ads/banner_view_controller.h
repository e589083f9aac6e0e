#pragma once

#include "engine/scene/component.h"
#include "platform/advert_network.h"
#include "services/ads/ad_formats.h"

#include <memory>
#include <string>

namespace Quenmar::Ads {

/// A banner-sized view created once, on the first load, and hidden until the advert service
/// asks to show it; every load report hides it again. Load failures are the network's to retry.
class BannerViewControllerBase : public engine::Component {
  public:
    platform::AdPosition adPosition = platform::AdPosition::Top;
    std::string _adUnitId;

    void LoadAd();
    void ShowAd();
    void HideAd();
    void DestroyAd();
    void LogResponseInfo() const;
    /// The view, once created.
    platform::BannerView* view() const { return _view.get(); }

    void onDestroy() override { DestroyAd(); }

  protected:
    explicit BannerViewControllerBase(const BannerFormat& format)
        : _adUnitId(format.defaultUnitId), format_(format) {}

  private:
    void ListenToAdEvents();
    void viewLoaded();
    void paid(const platform::AdValue& value);

    const BannerFormat& format_;
    std::shared_ptr<platform::BannerView> _view;
};

class BannerViewController final : public BannerViewControllerBase {
  public:
    BannerViewController() : BannerViewControllerBase(kBannerFormat) {}
};

class MRECViewController final : public BannerViewControllerBase {
  public:
    MRECViewController() : BannerViewControllerBase(kMrecFormat) {}
};

}  // namespace Quenmar::Ads
