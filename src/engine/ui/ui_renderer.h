#pragma once

#include "engine/gpu/command_list.h"
#include "engine/gpu/gpu_mesh.h"
#include "engine/gpu/material.h"
#include "engine/gpu/texture.h"

#include <unordered_map>
#include <vector>

namespace engine {

class Renderer;
class UiDrawList;
class UiSystem;
struct UiTexture;
class World;

/// Draws the interface's draw list onto the screen after the cameras: one streamed mesh a frame,
/// one draw a command, each with its texture and clip rectangle. Text stays sharp because the
/// interface is drawn at the window's resolution, not the 3D render resolution.
class UiRenderer {
  public:
    explicit UiRenderer(Renderer& renderer);

    /// Draws the system's list at the world's Ui stage, after it has been built.
    void attach(World& world, UiSystem& ui);
    /// Records the draw list for a screen of the given pixel size onto the target (the window by
    /// default; a texture for captures and tests).
    void record(const UiDrawList& list, ivec2 screenSize, CommandList& out,
                const RenderTargetSetup& target = RenderTargetSetup::toScreen());
    void draw(const UiDrawList& list, ivec2 screenSize,
              const RenderTargetSetup& target = RenderTargetSetup::toScreen());

  private:
    struct UploadedTexture {
        TexturePtr texture;
        std::uint64_t version = 0;
    };
    const TexturePtr& textureFor(const UiTexture* source);
    MaterialPtr& materialFor(std::size_t command);

    Renderer& renderer_;
    ShaderPtr shader_;
    GpuMeshPtr mesh_;
    TexturePtr white_;
    std::vector<MaterialPtr> materials_;  // one a command, reused frame to frame
    std::unordered_map<const UiTexture*, UploadedTexture> textures_;
    CommandList list_;
};

}  // namespace engine
