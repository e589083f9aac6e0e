#pragma once

#include "engine/gpu/command_list.h"
#include "engine/gpu/property_sheet.h"
#include "engine/render/camera_frame.h"

#include <string>

namespace engine {

class Renderer;

enum class RenderQueueRange { Opaque, Transparent, All };
enum class SortOrder { FrontToBack, BackToFront, None };

/// Which of the camera's visible renderers to draw, and how: a renderer list.
struct RendererListDesc {
    RenderQueueRange queue = RenderQueueRange::Opaque;
    SortOrder sort = SortOrder::FrontToBack;
    /// Shader pass by name ("ForwardLit", "DepthOnly", "GBuffer", ...); materials whose shader
    /// lacks it are skipped.
    std::string passName = "ForwardLit";
    std::uint32_t layerMask = 0xFFFFFFFFu;
    /// Draws every renderer with this material's pass instead of its own.
    MaterialPtr overrideMaterial;
    int overridePass = 0;
    RenderStateOverride stateOverride;
};

/// What a pass records with: the camera's frame, the command list and the renderer's helpers.
class RenderContext {
  public:
    RenderContext(Renderer& renderer, CameraFrame& frame, CommandList& commands, ShaderGlobals& globals)
        : renderer_(renderer), frame_(frame), commands_(commands), globals_(globals) {}

    Renderer& renderer() { return renderer_; }
    CameraFrame& frame() { return frame_; }
    CommandList& commands() { return commands_; }
    /// Direct global writes take effect at once (flush first if the list has earlier work that
    /// must not see them; the renderer flushes between passes anyway).
    ShaderGlobals& globals() { return globals_; }

    /// Executes what has been recorded so far and clears the list.
    void submit();

    /// Records the camera's visible renderers through a renderer list.
    void drawRenderers(const RendererListDesc& desc);
    /// Records the scene's skybox material with the given view and projection (as a capture
    /// does): the camera globals are set for the draw and put back after it.
    void drawSkybox(const mat4& view, const mat4& projection);
    /// Records the skybox for the frame's own camera.
    void drawSkybox();
    /// Camera globals for a view and projection (captures set theirs and restore the camera's).
    void setCameraGlobals(const mat4& view, const mat4& projection, const vec3& position, ivec2 targetSize);
    void restoreCameraGlobals();

    /// A render target the frame's colour and depth attachments with actions.
    RenderTargetSetup cameraTarget(LoadAction load = LoadAction::Load) const;

  private:
    Renderer& renderer_;
    CameraFrame& frame_;
    CommandList& commands_;
    ShaderGlobals& globals_;
};

}  // namespace engine
