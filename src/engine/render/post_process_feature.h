#pragma once

#include "engine/render/camera_histories.h"
#include "engine/render/post_passes.h"
#include "engine/render/render_feature.h"

namespace engine {

class FeatureRenderer;

/// Post-processing at render resolution on the HDR colour: temporal anti-aliasing, depth of field,
/// motion blur, then exposure, grading and tone mapping into a gamma-encoded RGBA8 image, and FXAA
/// on that. Settings come from the volume stack (`ColourAdjustments`, `Tonemapping`, `MotionBlur`,
/// `DepthOfField`) and the camera's anti-aliasing mode. Install it as the renderer's post
/// processor as well as a feature: `renderer.setPostProcessor(&feature)`.
class PostProcessFeature final : public RenderFeature, public PostProcessor {
  public:
    PostProcessFeature() : RenderFeature("Post Processing") {}

    float taaFeedback = 0.9f;    ///< history weight per frame, 0..1
    float fxaaSubpixel = 0.75f;  ///< 0 keeps sub-pixel detail, 1 softens it fully

    void create() override;
    /// Sets the camera's jitter and post exposure and asks for the depth texture.
    void addRenderPasses(FeatureRenderer& renderer, CameraFrame& frame) override;
    void dispose() override;

    void renderPostProcessing(RenderContext& context) override;
    void renderFinalPost(RenderContext& context) override;

    /// Sub-pixel jitter of a frame in pixels, -0.5..0.5: the Halton (2, 3) sequence over 8 frames.
    static vec2 jitter(long frameIndex);

    TemporalAaPass temporalAa;
    DepthOfFieldPass depthOfField;
    MotionBlurPass motionBlur;
    UberPostPass uber;
    FxaaPass fxaa;

  private:
    struct History {
        TexturePtr textures[2];
        int current = 0;
        bool valid = false;
        long lastFrame = -2;
    };
    /// The scene's moving bodies as this camera's frame sees them.
    static void gatherBodies(const CameraFrame& f, MovingBodies& out);
    void runTemporalAa(RenderContext& context, TexturePtr& colour);
    void runDepthOfField(RenderContext& context, TexturePtr& colour);
    void runMotionBlur(RenderContext& context, TexturePtr& colour);
    void runUber(RenderContext& context, TexturePtr& colour);
    bool active(const CameraFrame& frame) const {
        return renderer_ && isActive() && frame.postProcessing && !frame.plain;
    }

    FeatureRenderer* renderer_ = nullptr;
    CameraHistories<History> histories_;
};

}  // namespace engine
