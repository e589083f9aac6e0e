#pragma once

#include "engine/render/volume_component.h"

namespace engine {

enum class TonemappingMode { None = 0, Neutral = 1, Filmic = 2 };

/// How HDR colour maps to the display. Filmic is an ACES-like curve; Neutral keeps hues.
class Tonemapping : public VolumeComponentOf<Tonemapping> {
  public:
    EnumParameter<TonemappingMode> mode{*this, TonemappingMode::Filmic};
};

/// Grading before tone mapping.
class ColourAdjustments : public VolumeComponentOf<ColourAdjustments> {
  public:
    FloatParameter postExposure{*this, 0.0f};                  ///< stops (EV); the image scales by 2^value
    ClampedFloatParameter contrast{*this, 0.0f, -100, 100};    ///< percent
    ColourParameter colourFilter{*this, Colour::white()};      ///< linear multiplier
    ClampedFloatParameter hueShift{*this, 0.0f, -180, 180};    ///< degrees
    ClampedFloatParameter saturation{*this, 0.0f, -100, 100};  ///< percent

    float exposureMultiplier() const { return std::exp2(postExposure.value); }
};

/// Blur along the camera's motion during the frame.
class MotionBlur : public VolumeComponentOf<MotionBlur> {
  public:
    ClampedFloatParameter intensity{*this, 0.0f, 0.0f,
                                    1.0f};  ///< fraction of the motion of a frame (of 1/60 s at most)
    ClampedIntParameter samples{*this, 8, 2, 32};
    ClampedFloatParameter clamp{*this, 0.05f, 0.0f, 0.2f};  ///< longest blur as a fraction of the screen

    bool isActive() const override { return active && intensity.value > 0.0f; }
};

enum class DepthOfFieldMode { Off = 0, Gaussian = 1, Bokeh = 2 };

/// Blur by distance from the camera. Gaussian blurs what lies beyond a start distance, fully past
/// the end distance; Bokeh models a thin lens focused at a distance, blurring near and far.
class DepthOfField : public VolumeComponentOf<DepthOfField> {
  public:
    EnumParameter<DepthOfFieldMode> mode{*this, DepthOfFieldMode::Off};
    ClampedFloatParameter gaussianStart{*this, 10.0f, 0.0f};           ///< metres
    ClampedFloatParameter gaussianEnd{*this, 30.0f, 0.0f};             ///< metres
    ClampedFloatParameter gaussianMaxRadius{*this, 1.0f, 0.5f, 1.5f};  ///< times 1/135 of the screen height
    ClampedFloatParameter focusDistance{*this, 10.0f, 0.1f};           ///< metres
    ClampedFloatParameter aperture{*this, 5.6f, 1.0f, 32.0f};          ///< f-number
    ClampedFloatParameter focalLength{*this, 50.0f, 1.0f, 300.0f};     ///< millimetres

    bool isActive() const override { return active && mode.value != DepthOfFieldMode::Off; }
};

}  // namespace engine
