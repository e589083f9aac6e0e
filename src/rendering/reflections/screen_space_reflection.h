#pragma once

#include "engine/render/volume_component.h"

namespace Korvath {

/// Settings of the screen-space reflections, blended per camera like every settings volume. The
/// settings menu switches reflections by this component's `active` flag in the first volume's
/// profile; an inactive component takes no part in blending, so `state` falls back to Disabled.
class ScreenSpaceReflection final : public engine::VolumeComponentOf<ScreenSpaceReflection> {
  public:
    enum class State { Disabled = 0, Enabled = 1 };
    /// Approximation: one trace into a reduced colour target, composited with a roughness blur.
    /// PBRAccumulation: stochastic rays over the specular lobe, accumulated over frames.
    enum class Algorithm { Approximation = 0, PBRAccumulation = 1 };
    /// Constant: every surface is a slab `thickness` deep. ComputeBackface: the slab ends at the
    /// nearest back face, drawn each frame.
    enum class ThicknessMode { Constant = 0, ComputeBackface = 1 };
    enum class Quality { Low = 0, Medium = 1, High = 2, Custom = 3 };

    /// Switched parameters holding one value of each enumeration.
    class SSRStateParameter : public engine::EnumParameter<State> {
      public:
        SSRStateParameter(engine::VolumeComponent& owner, State initial, bool overrides)
            : engine::EnumParameter<State>(owner, initial, overrides) {}
    };
    class SSRAlgorithmParameter : public engine::EnumParameter<Algorithm> {
      public:
        SSRAlgorithmParameter(engine::VolumeComponent& owner, Algorithm initial, bool overrides)
            : engine::EnumParameter<Algorithm>(owner, initial, overrides) {}
    };
    class SSRThicknessParameter : public engine::EnumParameter<ThicknessMode> {
      public:
        SSRThicknessParameter(engine::VolumeComponent& owner, ThicknessMode initial, bool overrides)
            : engine::EnumParameter<ThicknessMode>(owner, initial, overrides) {}
    };
    class SSRQualityParameter : public engine::EnumParameter<Quality> {
      public:
        SSRQualityParameter(engine::VolumeComponent& owner, Quality initial, bool overrides)
            : engine::EnumParameter<Quality>(owner, initial, overrides) {}
    };

    SSRStateParameter state{*this, State::Disabled, true};
    SSRAlgorithmParameter algorithm{*this, Algorithm::Approximation, true};
    /// Multiplier of the traced reflection, 0..7.
    engine::ClampedFloatParameter Intensity{*this, 1.0f, 0.0f, 7.0f, true};
    /// Surfaces below this smoothness get no traced reflection.
    engine::ClampedFloatParameter minSmoothness{*this, 0.0f, 0.0f, 1.0f, true};
    /// Smoothness at which the reflection reaches full strength (ramps up from minSmoothness).
    engine::ClampedFloatParameter fadeSmoothness{*this, 1.0f, 0.0f, 1.0f, true};
    /// Width of the fade at the screen's borders, as a fraction of half the screen; 0 is none.
    engine::ClampedFloatParameter edgeFade{*this, 0.0f, 0.0f, 1.0f, true};
    SSRThicknessParameter thicknessMode{*this, ThicknessMode::Constant, false};
    /// Depth of the constant slab behind every surface, metres near the camera.
    engine::ClampedFloatParameter thickness{*this, 0.25f, 0.0f, 1.0f, true};
    SSRQualityParameter quality{*this, Quality::Low, false};
    /// Trace steps of the Custom quality.
    engine::ClampedIntParameter maxStep{*this, 16, 4, 128, false};
    /// Weight of the history in the accumulation algorithm; 0 switches accumulation off.
    engine::ClampedFloatParameter accumFactor{*this, 0.75f, 0.0f, 1.0f, false};

    /// Enabled, and the device has the render targets the G-buffer needs (more than two).
    bool isActive() const override;
    /// The reflections read neighbouring pixels, so they cannot run inside one tile.
    bool isTileCompatible() const { return false; }
};

}  // namespace Korvath
