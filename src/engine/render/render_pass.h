#pragma once

#include "engine/gpu/property_id.h"

#include <string>
#include <vector>

namespace engine {

class Camera;
struct CameraFrame;
class RenderContext;

/// Where in a camera's frame a pass runs. Passes run in increasing event; equal events run in the
/// order they were added. The renderer's own steps sit between: a pass whose event is at most a
/// step's "Before" value runs before that step, any larger value after it:
///   shadows (after 50), depth/normals pre-pass (after 150), opaques (after 250), skybox (after
///   350), transparents (after 450), post-processing (after 550), final post (after 599), the
///   blit to the camera's target (after 999). So 200 runs after the pre-pass, 400 and 401 after
///   the skybox, 449 and 450 before transparents, 600 after post, 1000 after everything.
/// Any int between is allowed: RenderPassEvent(401) or RenderPassEvent::AfterRenderingSkybox + 1.
enum class RenderPassEvent : int {
    BeforeRendering = 0,
    BeforeRenderingShadows = 50,
    AfterRenderingShadows = 100,
    BeforeRenderingPrePasses = 150,
    AfterRenderingPrePasses = 200,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingSkybox = 350,
    AfterRenderingSkybox = 400,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRenderingPostProcessing = 600,
    AfterRendering = 1000,
};
constexpr RenderPassEvent operator+(RenderPassEvent e, int offset) {
    return static_cast<RenderPassEvent>(static_cast<int>(e) + offset);
}
constexpr RenderPassEvent operator-(RenderPassEvent e, int offset) {
    return static_cast<RenderPassEvent>(static_cast<int>(e) - offset);
}

/// Inputs a pass needs the renderer to produce for the camera.
struct PassRequirements {
    bool depth = false;          // _CameraDepthTexture from the pre-pass
    bool normals = false;        // _CameraNormalsTexture (view-independent world normals)
    bool motionVectors = false;  // _MotionVectorTexture
    bool opaqueColour = false;   // _CameraOpaqueTexture, a copy after the skybox
    PassRequirements& operator|=(const PassRequirements& o) {
        depth |= o.depth;
        normals |= o.normals;
        motionVectors |= o.motionVectors;
        opaqueColour |= o.opaqueColour;
        return *this;
    }
};

/// A unit of work in a camera's frame. `setup` runs for every queued pass before any pass
/// executes (targets, globals); `execute` records into the context's command list and may set
/// globals directly; the renderer submits the list after each pass, so direct global writes and
/// recorded commands keep their order.
class RenderPass {
  public:
    virtual ~RenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    PassRequirements requirements;
    /// Profiling label.
    PropertyId profilingLabel{"Render Pass"};

    virtual void setup(RenderContext& context) { (void)context; }
    virtual void execute(RenderContext& context) = 0;
    /// After the camera's frame, for every queued pass.
    virtual void frameCleanup(RenderContext& context) { (void)context; }
};

/// Something that adds passes to cameras: the post helper's renderer features implement this.
/// Called once per camera per frame, before culling, in the order the sources were added. It may
/// edit the frame (jitter for temporal anti-aliasing, post exposure) and queue passes.
class CameraPassSource {
  public:
    virtual ~CameraPassSource() = default;
    virtual void collectPasses(const Camera& camera, CameraFrame& frame, std::vector<RenderPass*>& out) = 0;
};

/// Runs the post-processing steps in place of the renderer's own (tone mapping only).
/// `renderPostProcessing` runs after event 550 on the HDR colour and must leave the display-ready
/// (tone-mapped) result in frame.colour; `renderFinalPost` runs after 599 (FXAA and the like).
class PostProcessor {
  public:
    virtual ~PostProcessor() = default;
    virtual void renderPostProcessing(RenderContext& context) = 0;
    virtual void renderFinalPost(RenderContext& context) { (void)context; }
};

}  // namespace engine
