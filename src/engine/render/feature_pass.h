#pragma once

#include "engine/render/command_buffer.h"
#include "engine/render/profiling_sampler.h"
#include "engine/render/render_context.h"
#include "engine/render/render_graph.h"
#include "engine/render/render_pass.h"

#include <string_view>

namespace engine {

/// The frame data a pass records its graph passes with: the camera's frame and its targets as
/// handles of this frame's graph.
struct RenderGraphFrame {
    CameraFrame& camera;
    /// The renderer's global shader state as it stands when the pass records (global keywords
    /// that earlier features switched for this camera, such as the clouds' one).
    const ShaderGlobals* globals = nullptr;
    TextureHandle activeColour;  ///< the camera colour target (imported)
    TextureHandle depth;         ///< the depth attachment (imported), invalid if none
    TextureHandle depthTexture;  ///< _CameraDepthTexture when the frame has one
    TextureHandle normalsTexture;
    TextureHandle motionVectors;
};

/// A pass of a render feature. It has two paths that do the same work by calling one shared body:
/// the immediate path (`setup` for the camera, then `execute` recording into a pooled command
/// buffer inside a profiling scope) and the render-graph path (`recordRenderGraph` declaring the
/// pass's resources and setting a render function). The feature renderer picks the path.
class FeaturePass : public RenderPass {
  public:
    explicit FeaturePass(std::string_view profilerName,
                         RenderPassEvent event = RenderPassEvent::AfterRenderingOpaques)
        : profilingSampler(profilerName) {
        renderPassEvent = event;
        profilingLabel = profilingSampler.id();
    }

    ProfilingSampler profilingSampler;

    /// Graph path. Passes without one draw nothing while the render graph is in use.
    virtual void recordRenderGraph(RenderGraph& graph, RenderGraphFrame& frame) {
        (void)graph;
        (void)frame;
    }
    /// Releases what the pass owns (persistent targets); called by its feature's disposal.
    virtual void dispose() {}

  protected:
    /// Immediate-path helper: a pooled buffer inside the pass's profiling scope, recorded by `body`,
    /// then appended to the context's list, cleared and returned to the pool.
    template <typename Body>
    void executeInPooledBuffer(RenderContext& context, Body&& body) {
        CommandBuffer& cmd = CommandBufferPool::get(profilingSampler.name());
        {
            ProfilingScope scope(cmd, profilingSampler.id());
            body(cmd);
        }
        context.commands().append(cmd);
        CommandBufferPool::release(cmd);
    }
};

}  // namespace engine
