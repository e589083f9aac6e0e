/*
 * Traces reflections from the camera colour and writes the result back into it. execute()
 * allocates targets, uploads the volume's and the camera's values to the material, then records
 * one of two algorithms into a pooled command buffer. The order counts: allocateTargets() may
 * clear historyValid_, setCameraValues() hands that flag to the shader, and recordAccumulation()
 * updates it for the next run. Both algorithms share sourceHandle and reflectHandle under
 * different descriptions, while the history belongs to accumulation alone.
 */
#include "rendering/reflections/screen_space_reflection_pass.h"

#include "engine/gpu/device.h"
#include "engine/render/renderer.h"
#include "rendering/reflections/reflection_device.h"
#include "rendering/reflections/reflection_shader.h"
#include "rendering/reflections/reflection_targets.h"

namespace Korvath {

using namespace engine;
using Pass = ScreenSpaceReflectionOrvel::ScreenSpaceReflectionPass;
using Algorithm = ScreenSpaceReflection::Algorithm;

Pass::ScreenSpaceReflectionPass(Resolution res, MipmapsMode mips, MaterialPtr material)
    : FeaturePass("Screen Space Reflection", RenderPassEvent::BeforeRenderingTransparents + 1),
      ssrMaterial(std::move(material)),
      resolution(res),
      mipmapsMode(mips) {}

// The presets trade a long first step for a low count: Low starts at 0.4 with 16 steps, High at
// 0.2 with 64. They ignore the volume's own maxStep, which counts only in the default case, where
// the steps also grow more slowly (1.1 instead of 1.33).
Pass::Steps Pass::stepsFor(const ScreenSpaceReflection& volume) {
    switch (volume.quality.value) {
        case ScreenSpaceReflection::Quality::Low:
            return {0.4f, 1.33f, 16};
        case ScreenSpaceReflection::Quality::Medium:
            return {0.3f, 1.33f, 32};
        case ScreenSpaceReflection::Quality::High:
            return {0.2f, 1.33f, 64};
        default:
            return {0.2f, 1.1f, volume.maxStep.value};
    }
}

void Pass::applyProperties(Material& material, const ScreenSpaceReflection& v, Resolution res) {
    const ReflectionIds& ids = ReflectionIds::get();
    Steps steps = stepsFor(v);
    material.setFloat(ids.stepSize, steps.stepSize);
    material.setFloat(ids.stepSizeMultiplier, steps.multiplier);
    material.setInt(ids.maxStep, steps.maxStep);
    material.setFloat(ids.intensity, v.Intensity.value);
    material.setFloat(ids.minSmoothness, v.minSmoothness.value);
    // The fade needs a ramp of some width above the cut-off.
    float fade = v.fadeSmoothness.value > v.minSmoothness.value ? v.fadeSmoothness.value
                                                                : v.minSmoothness.value + 0.01f;
    // With a minimum of 0.8, a fade value of 0.9 is kept, while 0.7 or 0.8 becomes 0.81, so the
    // ramp's width is never zero or negative.
    material.setFloat(ids.fadeSmoothness, fade);
    material.setFloat(ids.edgeFade, v.edgeFade.value);
    material.setFloat(ids.thickness, v.thickness.value);
    // The enum counts quarters, so ThreeQuarters (3) gives 0.75 and Full (4) gives 1.0. A new
    // enumerator has to keep to that unit.
    material.setFloat(ids.downSample, float(static_cast<int>(res)) * 0.25f);
}

// Without a device the limit stored earlier stays as it is.
void Pass::setup(RenderContext& context) {
    // The device decides whether the three-target G-buffer can run at all.
    if (Device* device = context.renderer().device())
        ReflectionDevice::get().maxRenderTargets = device->caps().maxColourAttachments;
}

void Pass::allocateTargets(const CameraFrame& frame, Algorithm algorithm) {
    // Sized and formatted from the camera colour as it is at this pass's event: after
    // post-processing it is the display-encoded image, not the HDR target of set-up time.
    TextureFormat format = frame.colour->format();
    ivec2 size(frame.colour->width(), frame.colour->height());
    ivec2 reduced = reducedSize(size, static_cast<int>(resolution));
    if (algorithm == Algorithm::PBRAccumulation) {
        // Only the hit target shrinks with the resolution setting. Resolve and history stay at
        // camera size and in the camera's format, because both are copied to or from the camera
        // colour.
        ensureTarget(sourceHandle,
                     cameraTargetDesc("_ScreenSpaceReflectionHitTexture", TextureFormat::RGBA16F, reduced));
        ensureTarget(reflectHandle, cameraTargetDesc("_ScreenSpaceReflectionColorTexture", format, size));
        // A true result means the history texture was made anew, for instance after a change of
        // camera size or format, so its content must not be blended in.
        if (ensureTarget(historyHandle,
                         cameraTargetDesc("_ScreenSpaceReflectionHistoryTexture", format, size)))
            historyValid_ = false;
    } else {
        ensureTarget(sourceHandle, cameraTargetDesc("_ScreenSpaceReflectionSourceTexture", format, size));
        TextureDesc colour = cameraTargetDesc("_ScreenSpaceReflectionColorTexture", format, reduced);
        // The composite picks a mip by roughness, so the chain must be refilled after each trace.
        // recordApproximation() sets the shader keyword from the same mipmapsMode, which keeps
        // shader and target in agreement.
        if (mipmapsMode == MipmapsMode::Trilinear) {
            colour.mipmaps = true;
            colour.autoGenerateMips = true;
            colour.filter = FilterMode::Trilinear;
        }
        ensureTarget(reflectHandle, colour);
    }
}

void Pass::setCameraValues(const CameraFrame& frame) {
    const ReflectionIds& ids = ReflectionIds::get();
    Material& m = *ssrMaterial;
    // The depth texture was drawn with the jittered projection; trace in the same space.
    m.setMatrix(ids.projection, frame.jitteredProjection);
    m.setMatrix(ids.inverseProjection, glm::inverse(frame.jitteredProjection));
    m.setMatrix(ids.worldToView, frame.view);
    m.setMatrix(ids.viewToWorld, glm::inverse(frame.view));
    m.setMatrix(ids.previousViewProjection, frame.previousViewProjection);
    // The wrap at 1024 keeps the counter small enough to be exact as a float: run 1030 is passed
    // as 6. The second component tells the shader whether the history may be read, the third
    // whether the colour is already display-encoded.
    m.setVector(ids.frameParams, vec4(float(frameCount_ % 1024), historyValid_ ? 1.0f : 0.0f,
                                      frame.displayEncoded ? 1.0f : 0.0f, 0.0f));
}

void Pass::execute(RenderContext& context) {
    CameraFrame& frame = context.frame();
    // Leaves before anything is changed, so a skipped run neither advances the frame counter nor
    // touches the history flag.
    if (!ssrVolume || !ssrMaterial || !frame.colour) return;
    Algorithm algorithm = ssrVolume->algorithm.value;
    allocateTargets(frame, algorithm);
    applyProperties(*ssrMaterial, *ssrVolume, resolution);
    setCameraValues(frame);
    executeInPooledBuffer(context, [&](CommandBuffer& cmd) {
        if (algorithm == Algorithm::PBRAccumulation)
            recordAccumulation(cmd, frame);
        else
            recordApproximation(cmd, frame);
    });
    // Counts runs of this pass, not frames: two cameras with reflections advance it by two in one
    // frame.
    ++frameCount_;
}

void Pass::recordApproximation(CommandBuffer& cmd, CameraFrame& frame) {
    const ReflectionIds& ids = ReflectionIds::get();
    cmd.setMaterialKeyword(ssrMaterial, ids.colourMipmapsKeyword, mipmapsMode == MipmapsMode::Trilinear);
    cmd.copyTexture(frame.colour, sourceHandle);
    cmd.drawFullScreenTo(ssrMaterial, ssr_pass::kApproximationTrace, sourceHandle, reflectHandle,
                         LoadAction::DontCare);
    // Load keeps the scene colour that the reflections are laid over; DontCare could discard it.
    cmd.drawFullScreenTo(ssrMaterial, ssr_pass::kApproximationComposite, reflectHandle, frame.colour,
                         LoadAction::Load);
}

void Pass::recordAccumulation(CommandBuffer& cmd, CameraFrame& frame) {
    const ReflectionIds& ids = ReflectionIds::get();
    float factor = ssrVolume->accumFactor.value;
    cmd.setMaterialFloat(ssrMaterial, ids.accumulationFactor, factor);
    // Each draw below takes a single source texture, so the hits and the history reach the shader
    // as globals.
    cmd.setGlobalTexture(ids.hitTexture, sourceHandle);
    cmd.setGlobalTexture(ids.historyTexture, historyHandle);
    // The hits depend on nothing the target held, so it is drawn without a source.
    cmd.blit(nullptr, RenderTargetSetup::to(sourceHandle, nullptr, LoadAction::DontCare), ssrMaterial,
             ssr_pass::kHits);
    cmd.drawFullScreenTo(ssrMaterial, ssr_pass::kResolve, frame.colour, reflectHandle, LoadAction::DontCare);
    // The resolve reads the camera colour and therefore cannot write to it, so it goes through
    // reflectHandle and is copied back. The copy relies on both having the same size and format.
    // With a factor of 0 this is the final image.
    cmd.copyTexture(reflectHandle, 0, 0, frame.colour, 0, 0);
    if (factor == 0.0f) {
        // Frames without accumulation leave the history behind; start afresh when it resumes.
        historyValid_ = false;
        return;
    }
    cmd.drawFullScreenTo(ssrMaterial, ssr_pass::kAccumulate, reflectHandle, frame.colour,
                         LoadAction::DontCare);
    // Stores the blended image and not this frame's resolve, so earlier frames live on through the
    // history. It has to follow the accumulate draw, which still reads the previous content.
    cmd.copyTexture(frame.colour, historyHandle);
    historyValid_ = true;
}

// The flag is cleared along with the texture it describes. The pass can run again afterwards,
// since allocateTargets() makes the targets anew.
void Pass::dispose() {
    sourceHandle.reset();
    reflectHandle.reset();
    historyHandle.reset();
    historyValid_ = false;
}

}  // namespace Korvath
