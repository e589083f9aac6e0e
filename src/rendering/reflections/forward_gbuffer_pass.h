#pragma once

#include "engine/render/feature_pass.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"

#include <array>
#include <optional>

namespace Korvath {

/// Redraws opaque geometry through the lit shaders' G-buffer pass into three targets (albedo,
/// specular and smoothness, normal and smoothness), since a forward renderer keeps no surface
/// data for the reflections to read.
class ScreenSpaceReflectionOrvel::ForwardGBufferPass final : public engine::FeaturePass {
  public:
    ForwardGBufferPass();

    engine::RenderStateOverride renderStateBlock;
    engine::TexturePtr gBuffer0;
    engine::TexturePtr gBuffer1;
    engine::TexturePtr gBuffer2;
    /// Single-sampled depth for a multisampled camera; our cameras are never multisampled, so it
    /// stays empty and the camera depth is attached.
    engine::TexturePtr depthHandle;
    /// The colour attachments of the current camera; the third may be the renderer's normals.
    std::array<engine::TexturePtr, 3> gBuffers;

    /// Formats of the three rows (the pass's own normals format for 2); none for other indices.
    static std::optional<engine::TextureFormat> GetGBufferFormat(int index);

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void dispose() override;

  private:
    bool useRendererNormals_ = false;
    bool clearDepth_ = true;
};

}  // namespace Korvath
