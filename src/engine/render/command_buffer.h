#pragma once

#include "engine/gpu/command_list.h"
#include "engine/gpu/material.h"
#include "engine/render/profiling_sampler.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A command list with the helpers passes record with. Material values and keywords set through
/// it are recorded and written into the material when the list executes, so a pass may change a
/// material between two draws of one list and each draw sees the values recorded before it.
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

    void setMaterialFloat(const MaterialPtr& m, PropertyId id, float v) {
        setMaterialValue(m, id, PropertyValue::ofFloat(v));
    }
    void setMaterialInt(const MaterialPtr& m, PropertyId id, int v) {
        setMaterialValue(m, id, PropertyValue::ofInt(v));
    }
    void setMaterialVector(const MaterialPtr& m, PropertyId id, const vec4& v) {
        setMaterialValue(m, id, PropertyValue::ofVector(v));
    }
    void setMaterialMatrix(const MaterialPtr& m, PropertyId id, const mat4& v) {
        setMaterialValue(m, id, PropertyValue::ofMatrix(v));
    }
    void setMaterialTexture(const MaterialPtr& m, PropertyId id, TexturePtr t) {
        setMaterialValue(m, id, PropertyValue::ofTexture(std::move(t)));
    }
    using CommandList::setMaterialKeyword;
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
