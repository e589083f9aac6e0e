#pragma once

#include "engine/core/handle.h"
#include "engine/scene/object.h"
#include "platform/advert_network.h"
#include "platform/house_ad_network.h"

#include <functional>
#include <string>

namespace platform {

// The house adverts' look. Every object is named so scripts can find and tap it: "Advert Close",
// "Consent Accept", "Consent Decline", "Inspector Close".

/// The creative's picture in `area`, whose size is `size` canvas units: sky with the sun, hills,
/// the track's road and the car driving along it.
void drawCreativePicture(engine::Object& area, const HouseCreative& creative, engine::vec2 size);

/// A car of the creative in side view, `length` units long, its wheels standing on `ground`
/// (units from the parent's bottom-left corner, at the car's rear end).
void drawCarSide(engine::Object& parent, const HouseCreative& creative, engine::vec2 ground, float length);

/// A full-screen advert covering the screen, with a close button and, for the rewarded
/// formats, the count label.
engine::Ref<engine::Object> buildFullScreenAdView(engine::Object& overlay, AdFormat format,
                                                  const HouseCreative& creative,
                                                  std::function<void()> onClose);
void setRewardText(const engine::Ref<engine::Object>& view, const std::string& text);

/// An empty banner-sized frame at its screen position; fillBanner draws a loaded creative in it.
engine::Ref<engine::Object> buildBannerFrame(engine::Object& overlay, AdFormat format, AdSize size,
                                             AdPosition position);
void fillBanner(engine::Object& frame, AdFormat format, const HouseCreative& creative);

engine::Ref<engine::Object> buildConsentForm(engine::Object& overlay,
                                             std::function<void(bool accept)> onAnswer);

engine::Ref<engine::Object> buildInspector(engine::Object& overlay, std::function<void()> onClose);
void setInspectorText(engine::Object& inspector, const std::string& text);

/// Where a banner of this position anchors on the screen.
engine::vec2 anchorOf(AdPosition position);

}  // namespace platform
