#pragma once

#include "engine/gpu/material.h"
#include "engine/render/render_feature.h"
#include "engine/render/render_pass.h"
#include "rendering/reflections/screen_space_reflection.h"

#include <memory>

namespace engine {
struct CameraFrame;
class FeatureRenderer;
}  // namespace engine

namespace Korvath {

/// Screen-space reflections as a render feature: a back-face depth pass for the thickness test, a
/// forward G-buffer for surface data, and the reflection pass itself, queued per camera from the
/// camera's blended `ScreenSpaceReflection`. They draw in the immediate path only; under the
/// render graph the camera gets no reflections.
class ScreenSpaceReflectionOrvel final : public engine::RenderFeature {
  public:
    /// Size of the reduced reflection targets in quarters of the camera size.
    enum class Resolution { Full = 4, ThreeQuarters = 3, Half = 2, Quarter = 1 };
    enum class MipmapsMode { None = 0, Trilinear = 1 };

    class ScreenSpaceReflectionPass;
    class BackFaceDepthPass;
    class ForwardGBufferPass;

    static constexpr const char* ssrShaderName = "Hidden/Lighting/ScreenSpaceReflection";

    ScreenSpaceReflectionOrvel();
    ~ScreenSpaceReflectionOrvel() override;

    /// Designer settings.
    engine::MaterialPtr material;
    /// Keep reflecting while a rendering-debug overlay is open.
    bool renderingDebugger = false;
    Resolution resolution = Resolution::Full;
    /// Mip-mapped reflection colour in the approximation, so rough surfaces read a blurred image.
    MipmapsMode mipmapsMode = MipmapsMode::Trilinear;

    std::unique_ptr<ScreenSpaceReflectionPass> screenSpaceReflectionPass;
    std::unique_ptr<BackFaceDepthPass> backFaceDepthPass;
    std::unique_ptr<ForwardGBufferPass> forwardGBufferPass;
    /// The debug notice was logged and not yet re-armed by a camera that got reflections.
    bool isLogPrinted = false;

    const engine::MaterialPtr& SSRMaterial() const { return material; }
    /// Takes the material only when its shader is the reflection shader.
    void setSSRMaterial(engine::MaterialPtr value);
    bool RenderingDebugger() const { return renderingDebugger; }
    void setRenderingDebugger(bool value) { renderingDebugger = value; }
    Resolution DownSampling() const { return resolution; }
    void setDownSampling(Resolution value) { resolution = value; }
    MipmapsMode ColorMipmapsMode() const { return mipmapsMode; }
    void setColorMipmapsMode(MipmapsMode value) { mipmapsMode = value; }

    void create() override;
    void addRenderPasses(engine::FeatureRenderer& renderer, engine::CameraFrame& frame) override;
    void dispose() override;

    /// Where the reflection pass runs for a camera: before transparents for the approximation,
    /// else before, inside or after post-processing so that the accumulation sees the final image.
    static engine::RenderPassEvent reflectionEvent(const ScreenSpaceReflection& volume,
                                                   const engine::CameraFrame& frame);
};

}  // namespace Korvath
