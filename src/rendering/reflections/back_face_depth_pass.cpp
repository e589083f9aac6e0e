/*
 * Draws the back faces of opaque geometry into a camera-sized depth target and switches the
 * material keyword that goes with it. Set-up sizes and binds the target whatever the mode;
 * execution then either turns the keyword off and stops, or draws and turns it on. The mode is
 * read from ssrVolume at execution, so that pointer must be current by then.
 */
#include "rendering/reflections/back_face_depth_pass.h"

#include "engine/render/shader_ids.h"
#include "rendering/reflections/reflection_shader.h"
#include "rendering/reflections/reflection_targets.h"

namespace Korvath {

using namespace engine;

ScreenSpaceReflectionOrvel::BackFaceDepthPass::BackFaceDepthPass(MaterialPtr material)
    : FeaturePass("Render Backface Depth", RenderPassEvent::AfterRenderingSkybox),
      ssrMaterial(std::move(material)) {}

void ScreenSpaceReflectionOrvel::BackFaceDepthPass::setup(RenderContext& context) {
    const CameraFrame& frame = context.frame();
    // Sampled as depth by the trace; only its depth is ever stored.
    ensureTarget(backFaceDepthHandle,
                 cameraTargetDesc("_CameraBackDepthTexture", TextureFormat::Depth32F, frame.size));
    context.commands().setGlobalTexture(ReflectionIds::get().backDepth, backFaceDepthHandle);
}

void ScreenSpaceReflectionOrvel::BackFaceDepthPass::execute(RenderContext& context) {
    const ReflectionIds& ids = ReflectionIds::get();
    // No volume counts as the constant mode. The keyword is cleared explicitly because the
    // material keeps it from an earlier frame that did draw back faces.
    if (!ssrVolume ||
        ssrVolume->thicknessMode.value != ScreenSpaceReflection::ThicknessMode::ComputeBackface) {
        ssrMaterial->setKeyword(ids.backFaceKeyword, false);
        return;
    }
    executeInPooledBuffer(context, [&](CommandBuffer& cmd) {
        RenderTargetSetup target;
        target.depth.texture = backFaceDepthHandle;
        target.depthLoad = LoadAction::Clear;
        target.depthStore = StoreAction::Store;
        target.colourLoad = LoadAction::DontCare;
        target.colourStore = StoreAction::DontCare;
        // Starting from 1, the less-or-equal test keeps the smallest depth: back faces drawn at
        // 0.6, 0.4 and 0.5 leave 0.4.
        target.clearDepth = 1.0f;
        cmd.setRenderTarget(target);
        // The nearest back faces stay: front faces culled, depth written and tested as usual.
        depthRenderStateBlock.overrideDepthWrite = true;
        depthRenderStateBlock.depthWrite = true;
        depthRenderStateBlock.overrideDepthTest = true;
        depthRenderStateBlock.depthTest = CompareFunc::LessEqual;
        depthRenderStateBlock.overrideCull = true;
        depthRenderStateBlock.cull = CullMode::Front;
        RendererListDesc list;
        list.queue = RenderQueueRange::Opaque;
        list.sort = SortOrder::FrontToBack;
        list.passName = builtin::kPassDepthOnly;
        list.stateOverride = depthRenderStateBlock;
        // Renderer lists record into the context's list; flush ours first to keep the order.
        context.commands().append(cmd);
        // The target set-up is already in the context's list, so the buffer is emptied and then
        // holds only the keyword change below.
        cmd.clear();
        context.drawRenderers(list);
        cmd.setMaterialKeyword(ssrMaterial, ids.backFaceKeyword, true);
    });
}

}  // namespace Korvath
