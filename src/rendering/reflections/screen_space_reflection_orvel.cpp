/*
 * Decides for each camera whether screen-space reflections are drawn and at which point of the
 * frame. create() builds the passes around the designer's material, or copies changed settings
 * into the reflection pass that already exists. addRenderPasses() then points the passes at the
 * camera's blended volume and queues them, so create() has to run first for anything to be drawn.
 * One set of pass objects serves all cameras, which is why volume, event and requirements are
 * written again on each enqueue.
 */
#include "rendering/reflections/screen_space_reflection_orvel.h"

#include "engine/core/log.h"
#include "engine/render/camera_frame.h"
#include "engine/render/feature_renderer.h"
#include "rendering/reflections/back_face_depth_pass.h"
#include "rendering/reflections/forward_gbuffer_pass.h"
#include "rendering/reflections/reflection_device.h"
#include "rendering/reflections/screen_space_reflection_pass.h"

namespace Korvath {

using engine::RenderPassEvent;

namespace {
// Compares shader identity, not names. The leading null test matters: should the lookup yield
// null, a material without a shader would otherwise compare equal to it.
bool isReflectionShader(const engine::Material& m) {
    return m.shader() && m.shader() == engine::Shader::find(ScreenSpaceReflectionOrvel::ssrShaderName);
}
}  // namespace

ScreenSpaceReflectionOrvel::ScreenSpaceReflectionOrvel() : RenderFeature("Screen Space Reflection") {}
ScreenSpaceReflectionOrvel::~ScreenSpaceReflectionOrvel() = default;

// A null or a material with another shader is dropped without a message and the current material
// stays. The field is public and can be set around this check, so create() tests it again.
void ScreenSpaceReflectionOrvel::setSSRMaterial(engine::MaterialPtr value) {
    if (value && isReflectionShader(*value)) material = std::move(value);
}

void ScreenSpaceReflectionOrvel::create() {
    if (!material) return;
    if (!isReflectionShader(*material)) {
        engine::logError("Screen Space Reflection Orvel: Material shader should be {}.", ssrShaderName);
        return;
    }
    if (!backFaceDepthPass) backFaceDepthPass = std::make_unique<BackFaceDepthPass>(material);
    if (!screenSpaceReflectionPass) {
        screenSpaceReflectionPass =
            std::make_unique<ScreenSpaceReflectionPass>(resolution, mipmapsMode, material);
    } else {
        // Updating in place keeps the pass's history target and frame counter; the new resolution
        // is applied when the pass next allocates its targets.
        screenSpaceReflectionPass->resolution = resolution;
        screenSpaceReflectionPass->mipmapsMode = mipmapsMode;
    }
    if (!forwardGBufferPass) forwardGBufferPass = std::make_unique<ForwardGBufferPass>();
}

RenderPassEvent ScreenSpaceReflectionOrvel::reflectionEvent(const ScreenSpaceReflection& volume,
                                                            const engine::CameraFrame& frame) {
    if (volume.algorithm.value == ScreenSpaceReflection::Algorithm::Approximation)
        return RenderPassEvent::BeforeRenderingTransparents;
    // Tested before camera type and anti-aliasing, so a factor of 0 wins over both. With
    // PBRAccumulation, a factor of 0.9 and FXAA, a camera that is not a scene view gets
    // AfterRenderingPostProcessing - 1; with factor 0 the same camera gets
    // BeforeRenderingPostProcessing.
    if (volume.accumFactor.value == 0.0f) return RenderPassEvent::BeforeRenderingPostProcessing;
    if (frame.cameraType == engine::CameraType::SceneView)
        return RenderPassEvent::AfterRenderingPostProcessing;
    // Fast approximate anti-aliasing would soften the accumulated edges again; run just before it.
    if (frame.antiAliasing == engine::AntiAliasing::Fxaa)
        return RenderPassEvent::AfterRenderingPostProcessing - 1;
    return RenderPassEvent::AfterRenderingPostProcessing;
}

void ScreenSpaceReflectionOrvel::addRenderPasses(engine::FeatureRenderer& renderer,
                                                 engine::CameraFrame& frame) {
    if (!material) {
        engine::logError("Screen Space Reflection Orvel: Post-processing material is empty.");
        return;
    }
    const ReflectionDevice& device = ReflectionDevice::get();
    ScreenSpaceReflection& volume = renderer.volumeStack().get<ScreenSpaceReflection>();
    bool active = volume.isActive();
    bool debugging = device.debugInterfaceOpen;
    // A material with the wrong shader made no passes; there is nothing to queue.
    bool passesMade = screenSpaceReflectionPass && backFaceDepthPass && forwardGBufferPass;

    if (active && passesMade && frame.cameraType != engine::CameraType::Preview &&
        (!debugging || renderingDebugger)) {
        bool forward = device.renderingMode == RenderingMode::Forward ||
                       device.renderingMode == RenderingMode::ForwardPlus;
        if (forward || device.isGl) renderer.enqueuePass(*forwardGBufferPass);
        backFaceDepthPass->ssrVolume = &volume;
        renderer.enqueuePass(*backFaceDepthPass);
        ScreenSpaceReflectionPass& pass = *screenSpaceReflectionPass;
        pass.ssrVolume = &volume;
        pass.renderPassEvent = reflectionEvent(volume, frame);
        pass.requirements.depth = true;
        // Accumulation reprojects its history and so needs motion vectors. The flag is assigned,
        // not only raised, so switching back to the approximation drops the request.
        pass.requirements.motionVectors =
            volume.algorithm.value == ScreenSpaceReflection::Algorithm::PBRAccumulation;
        renderer.enqueuePass(pass);
        isLogPrinted = false;
        return;
    }
    if (debugging && !isLogPrinted) {
        engine::logInfo(
            "Screen Space Reflection Orvel: Disable effect to avoid affecting rendering debugging.");
        // Holds the notice back until a camera gets reflections again; otherwise it would be
        // logged for each camera in each frame.
        isLogPrinted = true;
    }
}

void ScreenSpaceReflectionOrvel::dispose() {
    if (screenSpaceReflectionPass) screenSpaceReflectionPass->dispose();
    if (backFaceDepthPass) backFaceDepthPass->dispose();
    if (forwardGBufferPass) forwardGBufferPass->dispose();
}

}  // namespace Korvath
