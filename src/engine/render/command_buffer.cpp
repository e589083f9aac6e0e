/*
 * Records full-screen draws that may read the texture they write, and keeps two function-static
 * stores: scratch textures and command buffers. Both grow when nothing idle suits and keep what
 * they made for later calls. A scratch texture becomes idle by itself once its last outside
 * reference goes, whereas a buffer comes back only through release.
 */
#include "engine/render/command_buffer.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

void CommandBuffer::drawFullScreenTo(const MaterialPtr& material, int pass, const TexturePtr& source,
                                     const RenderTargetSetup& target, const vec4& scaleBias) {
    TexturePtr sampled = source;
    if (source && !target.screen && target.colourCount > 0 && target.colour[0].texture == source) {
        TextureDesc desc = source->desc();
        // Only mip 0 is copied below, so the scratch texture is made without a mip chain.
        desc.mipmaps = false;
        desc.autoGenerateMips = false;
        desc.name += " copy";
        sampled = ScratchTextures::like(desc);
        copyTexture(source, 0, 0, sampled, 0, 0);
    }
    blit(std::move(sampled), target, material, pass, scaleBias);
}

void CommandBuffer::drawFullScreenTo(const MaterialPtr& material, int pass, const TexturePtr& source,
                                     const TexturePtr& target, LoadAction load, StoreAction store,
                                     const vec4& scaleBias) {
    RenderTargetSetup setup = RenderTargetSetup::to(target, nullptr, load);
    setup.colourStore = store;
    drawFullScreenTo(material, pass, source, setup, scaleBias);
}

namespace {
std::vector<TexturePtr>& scratch() {
    static std::vector<TexturePtr> textures;
    return textures;
}
struct Pool {
    std::vector<std::unique_ptr<CommandBuffer>> all;
    std::vector<CommandBuffer*> free;
};
Pool& pool() {
    static Pool p;
    return p;
}
}  // namespace

TexturePtr ScratchTextures::like(const TextureDesc& desc) {
    // A count of one means the store's own reference is the last, so no recorded command still
    // needs the texture.
    for (const TexturePtr& t : scratch())
        if (t.use_count() == 1 && t->desc().sameStorage(desc)) return t;
    scratch().push_back(Texture::create(desc));
    return scratch().back();
}

std::size_t ScratchTextures::count() {
    return scratch().size();
}

void ScratchTextures::clear() {
    scratch().clear();
}

CommandBuffer& CommandBufferPool::get(std::string_view name) {
    Pool& p = pool();
    if (p.free.empty()) {
        // Held by unique_ptr, so a buffer keeps its address when `all` grows, and the pointers in
        // `free` and callers' references stay valid.
        p.all.push_back(std::make_unique<CommandBuffer>());
        p.free.push_back(p.all.back().get());
    }
    CommandBuffer& b = *p.free.back();
    p.free.pop_back();
    b.clear();
    b.name.assign(name);
    return b;
}

void CommandBufferPool::release(CommandBuffer& buffer) {
    buffer.clear();
    Pool& p = pool();
    // A second entry for one buffer would let two calls of get hand out the same one.
    if (std::find(p.free.begin(), p.free.end(), &buffer) != p.free.end()) {
        logError("command buffer '{}' released twice", buffer.name);
        return;
    }
    p.free.push_back(&buffer);
}

std::size_t CommandBufferPool::size() {
    return pool().all.size();
}

}  // namespace engine
