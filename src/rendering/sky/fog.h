#pragma once

#include "engine/render/volume_component.h"

namespace Korvath {

/// Height fog over the opaque scene, drawn with the atmospheric scattering. Its density falls off
/// exponentially above `baseHeight`, reaching 1/1000 at `maximumHeight`.
class Fog : public engine::VolumeComponentOf<Fog> {
  public:
    enum class FogColorMode { ConstantColor = 0, SkyColor = 1 };
    using FogColorParameter = engine::EnumParameter<FogColorMode>;

    engine::BoolParameter enabled{*this, false};
    FogColorParameter colorMode{*this, FogColorMode::SkyColor};
    engine::ColourParameter color{*this, engine::Colour{0.5f, 0.5f, 0.5f, 1.0f}};  ///< HDR
    engine::ColourParameter tint{*this, engine::Colour{1.0f, 1.0f, 1.0f, 1.0f}};   ///< HDR
    engine::ClampedFloatParameter maxFogDistance{*this, 5000.0f, 0.0f};            ///< m
    engine::ClampedFloatParameter mipFogMaxMip{*this, 0.5f, 0.0f, 1.0f};           ///< fraction of the mips
    engine::ClampedFloatParameter mipFogNear{*this, 0.0f, 0.0f};                   ///< m
    engine::ClampedFloatParameter mipFogFar{*this, 1000.0f, 0.0f};                 ///< m
    engine::BoolParameter underWater{*this, false};
    engine::FloatParameter waterHeight{*this, 1.0f};                  ///< m
    engine::FloatParameter baseHeight{*this, 0.0f};                   ///< m
    engine::FloatParameter maximumHeight{*this, 50.0f};               ///< m
    engine::ClampedFloatParameter meanFreePath{*this, 400.0f, 1.0f};  ///< m

    bool IsActive() const { return active && enabled.value; }
    bool isActive() const override { return IsActive(); }

    static float ExtinctionFromMeanFreePath(float meanFreePath) { return 1.0f / meanFreePath; }
    static float ScaleHeightFromLayerDepth(float depth) { return depth * 0.144765f; }
};

}  // namespace Korvath
