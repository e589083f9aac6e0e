#pragma once

#include "engine/render/feature_pass.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"

namespace Korvath {

/// Uploads the volume's values and a quality preset to the reflection material and runs one of
/// the two algorithms on the camera colour:
///   Approximation: copy the colour, trace into a reduced (optionally mip-mapped) reflection
///   target, composite onto the colour with a roughness-chosen mip.
///   PBRAccumulation: trace rays over the specular lobe into a hit target, shade the full-size
///   colour from the hits, then blend it with the reprojected history.
class ScreenSpaceReflectionOrvel::ScreenSpaceReflectionPass final : public engine::FeaturePass {
  public:
    ScreenSpaceReflectionPass(Resolution resolution, MipmapsMode mipmapsMode, engine::MaterialPtr material);

    engine::MaterialPtr ssrMaterial;
    Resolution resolution;
    MipmapsMode mipmapsMode;
    /// The copy of the camera colour (approximation) or the hit target (accumulation).
    engine::TexturePtr sourceHandle;
    engine::TexturePtr reflectHandle;
    engine::TexturePtr historyHandle;
    const ScreenSpaceReflection* ssrVolume = nullptr;

    /// Step size, its growth per step, and step count of a quality.
    struct Steps {
        float stepSize;
        float multiplier;
        int maxStep;
    };
    static Steps stepsFor(const ScreenSpaceReflection& volume);
    /// Writes every value of the volume the shader reads onto the material.
    static void applyProperties(engine::Material& material, const ScreenSpaceReflection& volume,
                                Resolution resolution);

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void dispose() override;

  private:
    void allocateTargets(const engine::CameraFrame& frame, ScreenSpaceReflection::Algorithm algorithm);
    void recordApproximation(engine::CommandBuffer& cmd, engine::CameraFrame& frame);
    void recordAccumulation(engine::CommandBuffer& cmd, engine::CameraFrame& frame);
    void setCameraValues(const engine::CameraFrame& frame);

    bool historyValid_ = false;
    long frameCount_ = 0;
};

}  // namespace Korvath
