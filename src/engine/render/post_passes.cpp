/*
 * Records the draw commands of the full-screen post effects. Each executePass copies its data into
 * shader globals, whose ids come from one shared table, and then draws with the data's material,
 * so the globals are in place when the draw runs. The passes that reproject pixels send their
 * moving boxes the same way, through MovingBodies::bind. The caller fills the data beforehand;
 * nothing is carried here from one call to the next.
 */
#include "engine/render/post_passes.h"

namespace engine {

namespace {
struct PostIds {
    PropertyId cameraDepth{"_CameraDepthTexture"};
    PropertyId taaHistory{"_TaaHistoryTexture"};
    PropertyId taaInverseViewProjection{"_TaaInverseViewProjection"};
    PropertyId taaPreviousViewProjection{"_TaaPreviousViewProjection"};
    PropertyId taaParams{"_TaaParams"};
    PropertyId taaNearestDepth{"TAA_NEAREST_DEPTH"};
    PropertyId taaWideNeighbourhood{"TAA_WIDE_NEIGHBOURHOOD"};
    PropertyId taaBicubicHistory{"TAA_BICUBIC_HISTORY"};
    PropertyId taaVarianceClip{"TAA_VARIANCE_CLIP"};
    PropertyId motionInverseViewProjection{"_MotionInverseViewProjection"};
    PropertyId motionPreviousViewProjection{"_MotionPreviousViewProjection"};
    PropertyId motionParams{"_MotionParams"};
    PropertyId bodyCount{"_MovingBodyCount"};
    PropertyId bodyToLocal{"_MovingBodyToLocal"};
    PropertyId bodyPrevious{"_MovingBodyPrevious"};
    PropertyId bodyMin{"_MovingBodyMin"};
    PropertyId bodyMax{"_MovingBodyMax"};
    PropertyId dofParams{"_DofParams"};
    PropertyId dofParams2{"_DofParams2"};
    PropertyId dofDirection{"_DofDirection"};
    PropertyId dofSource{"_DofSourceTexture"};
    PropertyId dofBlur{"_DofBlurTexture"};
    PropertyId dofBokeh{"DOF_BOKEH"};
    PropertyId uberParams{"_UberParams"};
    PropertyId uberFilter{"_UberFilter"};
    PropertyId uberTonemap{"_UberTonemap"};
    PropertyId fxaaParams{"_FxaaParams"};
};
const PostIds& ids() {
    static const PostIds i;
    return i;
}
// Fits only draws that cover the whole target without blending: after DontCare, any pixel left
// untouched is undefined.
RenderTargetSetup overwrite(const TexturePtr& target) {
    // Every pixel is written, so the old contents need not be loaded.
    return RenderTargetSetup::to(target, nullptr, LoadAction::DontCare);
}
// Passed to blit as the material's pass index, so the values must follow the order of the passes
// in the depth of field shader.
enum DofPass { kCoc = 0, kGaussian = 1, kBokeh = 2, kComposite = 3 };
}  // namespace

void MovingBodies::bind(CommandList& cmd) const {
    const PostIds& p = ids();
    // Sent even when zero: globals stay set, so a camera without bodies would otherwise inherit
    // the count of an earlier bind.
    cmd.setGlobalInt(p.bodyCount, count);
    if (count == 0) return;
    // Entries past count may be left over from another camera and are not uploaded. count must
    // stay within 0..kMax, since taking more from the span is undefined.
    const auto n = static_cast<std::size_t>(count);
    cmd.setGlobalMatrixArray(p.bodyToLocal, std::span(worldToLocal).first(n));
    cmd.setGlobalMatrixArray(p.bodyPrevious, std::span(previousLocalToWorld).first(n));
    cmd.setGlobalVectorArray(p.bodyMin, std::span(boxMin).first(n));
    cmd.setGlobalVectorArray(p.bodyMax, std::span(boxMax).first(n));
}

void TemporalAaPass::executePass(const TemporalAaData& d, CommandList& cmd) {
    const PostIds& p = ids();
    cmd.setGlobalTexture(p.cameraDepth, d.depth);
    // Without a usable history the current image is bound in its place, and the second component
    // of taaParams tells the shader which case it has.
    cmd.setGlobalTexture(p.taaHistory, d.historyValid && d.history ? d.history : d.source);
    cmd.setGlobalMatrix(p.taaInverseViewProjection, d.inverseViewProjection);
    cmd.setGlobalMatrix(p.taaPreviousViewProjection, d.previousViewProjection);
    cmd.setGlobalVector(p.taaParams, vec4(d.feedback, d.historyValid ? 1.0f : 0.0f, 0, 0));
    // Each step keeps what the ones below it do; the material is shared by the cameras, so the
    // keywords are set in the list, where this camera's draw sees them.
    const auto from = [&](TaaQuality step) { return d.quality >= step; };
    // Relies on TaaQuality rising from Low to VeryHigh: High turns the first three keywords on and
    // the last off. All four are set every time, which clears what another camera's quality left
    // on.
    cmd.setMaterialKeyword(d.material, p.taaNearestDepth, from(TaaQuality::Low));
    cmd.setMaterialKeyword(d.material, p.taaWideNeighbourhood, from(TaaQuality::Medium));
    cmd.setMaterialKeyword(d.material, p.taaBicubicHistory, from(TaaQuality::High));
    cmd.setMaterialKeyword(d.material, p.taaVarianceClip, from(TaaQuality::VeryHigh));
    d.bodies.bind(cmd);
    cmd.blit(d.source, overwrite(d.output), d.material, 0);
}

void MotionBlurPass::executePass(const MotionBlurData& d, CommandList& cmd) {
    const PostIds& p = ids();
    cmd.setGlobalTexture(p.cameraDepth, d.depth);
    cmd.setGlobalMatrix(p.motionInverseViewProjection, d.inverseViewProjection);
    cmd.setGlobalMatrix(p.motionPreviousViewProjection, d.previousViewProjection);
    cmd.setGlobalVector(p.motionParams, vec4(d.intensity, d.maxLength, float(d.samples), 0));
    d.bodies.bind(cmd);
    cmd.blit(d.source, overwrite(d.output), d.material, 0);
}

void DepthOfFieldPass::executePass(const DepthOfFieldData& d, CommandList& cmd) {
    const PostIds& p = ids();
    d.material->setKeyword(p.dofBokeh, d.bokeh);
    cmd.setGlobalTexture(p.cameraDepth, d.depth);
    cmd.setGlobalVector(p.dofParams, d.params);
    cmd.setGlobalVector(p.dofParams2, vec4(d.maxRadius, d.nearFar.x, d.nearFar.y, 0));
    // Must come first: both kinds of blur read the texture written here.
    cmd.blit(d.source, overwrite(d.coc), d.material, kCoc);
    const TexturePtr* blurred = &d.blurB;
    // Either branch leaves its result in blurB; only the Gaussian goes by way of blurA.
    if (d.bokeh) {
        cmd.blit(d.coc, overwrite(d.blurB), d.material, kBokeh);
    } else {
        // One texel in uv, 1/1920 by 1/1080 for a 1920 x 1080 target. The Gaussian is split into a
        // horizontal and a vertical draw that share one direction global, so it is set again
        // between them.
        vec2 texel = 1.0f / vec2(float(d.coc->width()), float(d.coc->height()));
        cmd.setGlobalVector(p.dofDirection, vec4(texel.x, 0, 0, 0));
        cmd.blit(d.coc, overwrite(d.blurA), d.material, kGaussian);
        cmd.setGlobalVector(p.dofDirection, vec4(0, texel.y, 0, 0));
        cmd.blit(d.blurA, overwrite(d.blurB), d.material, kGaussian);
    }
    cmd.setGlobalTexture(p.dofSource, d.source);
    cmd.setGlobalTexture(p.dofBlur, *blurred);
    cmd.blit(d.source, overwrite(d.output), d.material, kComposite);
}

void UberPostPass::executePass(const UberData& d, CommandList& cmd) {
    const PostIds& p = ids();
    cmd.setGlobalVector(p.uberParams, vec4(d.exposure, d.contrast, d.saturation, d.hueShift));
    cmd.setGlobalVector(p.uberFilter, vec4(d.filter, 1.0f));
    cmd.setGlobalVector(p.uberTonemap, vec4(float(d.tonemapMode), 0, 0, 0));
    // A null output selects drawing straight to the present target, which saves a copy; the caller
    // must then have filled presentTarget and presentViewport.
    if (d.output) {
        cmd.blit(d.source, overwrite(d.output), d.material, 0);
        return;
    }
    cmd.setRenderTarget(d.presentTarget);
    cmd.setViewport(d.presentViewport);
    cmd.drawFullScreen(d.material, 0, d.source);
}

// Needs an output texture distinct from the source; unlike the uber pass it has no path to the
// present target.
void FxaaPass::executePass(const FxaaData& d, CommandList& cmd) {
    cmd.setGlobalVector(ids().fxaaParams, vec4(d.subpixel, d.edgeThreshold, d.edgeThresholdMin, 0));
    cmd.blit(d.source, overwrite(d.output), d.material, 0);
}

}  // namespace engine
