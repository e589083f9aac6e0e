#pragma once

#include "engine/gpu/command_list.h"
#include "engine/gpu/material.h"
#include "engine/render/profiling_sampler.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A command list with the helpers passes record with. Material values and keywords set through
/// it apply to the material at recording time (draws read a material's values when the list
/// executes, so set them before recording the draws of the frame that use them).
class CommandBuffer : public CommandList {
  public:
    std::string name;

    /// A full-screen draw of a material pass onto a target with the target's load and store
    /// actions. A draw never samples its own target: when the source is also the target's first
    /// colour attachment it is copied to a scratch texture first and that is sampled.
    void drawFullScreenTo(const MaterialPtr& material, int pass, const TexturePtr& source,
                          const RenderTargetSetup& target, const vec4& scaleBias = vec4(1, 1, 0, 0));
    /// The same onto a single colour texture.
    void drawFullScreenTo(const MaterialPtr& material, int pass, const TexturePtr& source,
                          const TexturePtr& target, LoadAction load, StoreAction store = StoreAction::Store,
                          const vec4& scaleBias = vec4(1, 1, 0, 0));

    void setMaterialFloat(Material& m, PropertyId id, float v) { m.setFloat(id, v); }
    void setMaterialInt(Material& m, PropertyId id, int v) { m.setInt(id, v); }
    void setMaterialVector(Material& m, PropertyId id, const vec4& v) { m.setVector(id, v); }
    void setMaterialTexture(Material& m, PropertyId id, TexturePtr t) { m.setTexture(id, std::move(t)); }
    void setMaterialKeyword(Material& m, PropertyId keyword, bool on) { m.setKeyword(keyword, on); }
};

/// Scratch textures for copies that recorded lists still need: a texture is free again once no
/// recorded command holds it.
class ScratchTextures {
  public:
    static TexturePtr like(const TextureDesc& desc);
    static std::size_t count();
    static void clear();
};

/// Command buffers reused frame after frame, so passes that take one per execution allocate
/// nothing once warm.
class CommandBufferPool {
  public:
    /// A cleared buffer.
    static CommandBuffer& get(std::string_view name = {});
    /// Clears the buffer and makes it available again.
    static void release(CommandBuffer& buffer);
    static std::size_t size();
};

}  // namespace engine
