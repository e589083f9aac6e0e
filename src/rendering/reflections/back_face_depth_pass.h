#pragma once

#include "engine/render/feature_pass.h"
#include "rendering/reflections/screen_space_reflection_orvel.h"

namespace Korvath {

/// Depth of the nearest back faces of opaque geometry, so the thickness test knows where each
/// object ends behind its front face. Drawn only in the ComputeBackface mode; the target is kept
/// bound either way.
class ScreenSpaceReflectionOrvel::BackFaceDepthPass final : public engine::FeaturePass {
  public:
    explicit BackFaceDepthPass(engine::MaterialPtr material);

    engine::MaterialPtr ssrMaterial;
    const ScreenSpaceReflection* ssrVolume = nullptr;
    engine::TexturePtr backFaceDepthHandle;
    engine::RenderStateOverride depthRenderStateBlock;

    void setup(engine::RenderContext& context) override;
    void execute(engine::RenderContext& context) override;
    void dispose() override { backFaceDepthHandle.reset(); }
};

}  // namespace Korvath
