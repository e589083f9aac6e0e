#pragma once

#include "engine/gpu/command_list.h"
#include "engine/gpu/property_sheet.h"
#include "engine/render/camera_frame.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_context.h"
#include "engine/render/render_pass.h"
#include "engine/render/shadow_cascades.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Device;
class World;
class Scene;
class ReflectionProbe;

/// Shadow settings the quality level chooses.
struct ShadowSettings {
    bool enabled = true;
    int resolution = 2048;       // texels per side of each cascade
    float distance = 80.0f;      // metres from the camera that shadows cover
    int cascades = 2;            // 1 or 2; the map holds them side by side
    bool soft = true;            // lights asking for soft shadows get filtered edges
    float cascadeSplit = 0.25f;  // the first cascade ends at this fraction of the distance
};

/// The forward HDR renderer. For each enabled camera by depth: culling, shadows, the pass events
/// with the built-in steps between them, tone mapping and the blit to the camera's target. Work is
/// recorded into a command list and executed by the device; without a device (tests) the lists
/// go to `onSubmit` only.
class Renderer {
  public:
    /// `device` may be null: nothing is executed, lists are still recorded and reported.
    explicit Renderer(Device* device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Hooks rendering into the world's Render stage (every enabled camera of the active and
    /// persistent scenes) and offers `quality` to the world's components as a service.
    void attach(World& world);
    /// Renders every enabled camera of the world, by depth.
    void renderCameras(World& world);
    /// Renders one camera now.
    void renderCamera(Camera& camera);

    void addPassSource(CameraPassSource& source) { sources_.push_back(&source); }
    void removePassSource(CameraPassSource& source);
    void setPostProcessor(PostProcessor* processor) { postProcessor_ = processor; }

    ShaderGlobals& globals() { return globals_; }
    Device* device() { return device_; }
    ShadowSettings shadows;
    /// The quality table; the world's level is applied at the start of each frame.
    QualitySettings quality;
    /// Cameras drawing to the screen render at this fraction of `renderSize`.
    float renderScale = 1.0f;
    /// Off, frames run without drawing the cameras: a headless run that looks only at some of its
    /// frames saves the rest.
    bool drawing = true;
    /// Screen render resolution (apart from the window's) and the window's size.
    ivec2 renderSize{1280, 720};
    ivec2 windowSize{1280, 720};
    /// Called with every list before it executes (tests, debugging).
    std::function<void(const CommandList&)> onSubmit;
    /// The sun's shadow cascades of the last camera drawn with shadows (empty without).
    std::span<const ShadowCascade> shadowCascades() const;
    /// Draw calls recorded in the last frame.
    int drawCalls() const { return drawCalls_; }

    /// Executes and clears a list.
    void submit(CommandList& list);
    /// Camera textures are pooled by description; a pass may borrow scratch targets too.
    TexturePtr acquireTarget(const TextureDesc& desc);
    /// The renderer's own post step: tone mapping with the frame's post exposure into a
    /// display-encoded target (a post processor may call it as its last step).
    void renderBuiltinPost(RenderContext& context);
    /// Copies a texture full screen (pass 0) or blended (pass 1) with "Hidden/Blit".
    const MaterialPtr& blitMaterial() const;
    /// Re-captures the skybox into the default reflection cube at the next camera.
    void invalidateSkyboxReflection();

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    friend class RenderContext;
    void renderPrePasses(RenderContext& context);
    Device* device_;
    ShaderGlobals globals_;
    std::vector<CameraPassSource*> sources_;
    PostProcessor* postProcessor_ = nullptr;
    int drawCalls_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
