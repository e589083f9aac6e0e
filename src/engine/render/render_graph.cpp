/*
 * Runs a frame's passes in the order they were added, lending each scratch texture from a pool
 * only between its first and last use. beginFrame empties the frame's textures, renderer lists and
 * pass count, callers then create handles and add passes, and execute works out lifetimes, then
 * acquires, records and releases pass by pass. Handles are an index plus the frame number, so one
 * kept from an earlier frame is refused. Misuse is reported through logError rather than thrown.
 */
#include "engine/render/render_graph.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

namespace {
// Lets the lookups that return a reference give back an empty pointer without referring to a
// temporary.
const TexturePtr kNoTexture;
// Scratch textures idle for this many frames go back to the device (a resolution change leaves the
// old sizes behind).
constexpr std::uint32_t kPoolIdleFrames = 8;
}  // namespace

bool RenderGraphPass::declares(TextureHandle handle) const {
    for (const TextureUse& u : textures)
        if (u.handle == handle) return true;
    for (int i = 0; i < colourCount; ++i)
        if (colour[static_cast<std::size_t>(i)].handle == handle) return true;
    return depth.handle == handle;
}

// The declaration check matters because lifetimes come from declarations: an undeclared scratch
// texture might have no storage at this point.
const TexturePtr& RenderGraphContext::texture(TextureHandle handle) const {
    const RenderGraphPass& pass = graph_.pass(pass_);
    if (!pass.declares(handle)) {
        logError("render graph: pass '{}' uses a texture it did not declare", pass.name);
        return kNoTexture;
    }
    return graph_.resolve(handle);
}

void RenderGraphContext::drawRendererList(RendererListHandle handle) const {
    const RenderGraphPass& pass = graph_.pass(pass_);
    const GraphRendererList* list = graph_.rendererList(handle);
    bool declared =
        std::find(pass.rendererLists.begin(), pass.rendererLists.end(), handle) != pass.rendererLists.end();
    if (!list || !declared) {
        logError("render graph: pass '{}' draws a renderer list it did not declare", pass.name);
        return;
    }
    // execute may be given no recorder; that is an error only once a pass draws a list.
    if (!lists_) {
        logError("render graph: no renderer to draw the lists of pass '{}'", pass.name);
        return;
    }
    lists_->record(*list, cmd);
}

void RenderGraph::beginFrame() {
    if (executing_) logError("render graph: a frame began while one was executing");
    // Outdates the handles given out so far. passes_ is kept, so that its objects can be reused
    // slot by slot.
    ++frame_;
    passCount_ = 0;
    textures_.clear();
    rendererLists_.clear();
}

TextureHandle RenderGraph::importTexture(TexturePtr texture) {
    if (!texture) {
        logError("render graph: importing no texture");
        return {};
    }
    // Copied before the move below empties the pointer.
    TextureDesc desc = texture->desc();
    textures_.push_back({std::move(texture), std::move(desc), true});
    return {static_cast<std::int32_t>(textures_.size() - 1), frame_};
}

TextureHandle RenderGraph::createTexture(const TextureDesc& desc) {
    // Only a description for now; execute attaches storage at the first use.
    textures_.push_back({nullptr, desc, false});
    return {static_cast<std::int32_t>(textures_.size() - 1), frame_};
}

const TextureDesc* RenderGraph::textureDesc(TextureHandle handle) const {
    if (!handle.isValid() || handle.frame != frame_ || handle.index >= std::int32_t(textures_.size()))
        return nullptr;
    return &textures_[static_cast<std::size_t>(handle.index)].desc;
}

RendererListHandle RenderGraph::createRendererList(const GraphRendererList& list) {
    rendererLists_.push_back(list);
    return {static_cast<std::int32_t>(rendererLists_.size() - 1), frame_};
}

const GraphRendererList* RenderGraph::rendererList(RendererListHandle handle) const {
    if (!handle.isValid() || handle.frame != frame_ || handle.index >= std::int32_t(rendererLists_.size()))
        return nullptr;
    return &rendererLists_[static_cast<std::size_t>(handle.index)];
}

const TexturePtr& RenderGraph::resolve(TextureHandle handle) const {
    // A current handle can still give an empty pointer: a scratch texture has storage only from
    // its first use to its last.
    if (!textureDesc(handle)) return kNoTexture;
    return textures_[static_cast<std::size_t>(handle.index)].texture;
}

// Returns the pass object left in the next slot when its data type matches, reset for new use;
// null means there is none to reuse, and storePass then fills the slot. If the last frame stored A
// then B and this one adds A then C, A is reused and C replaces B.
RenderGraphPass* RenderGraph::reusePass(std::type_index type) {
    if (executing_) logError("render graph: a pass was added while the graph executed");
    auto slot = static_cast<std::size_t>(passCount_);
    if (slot >= passes_.size() || passes_[slot]->dataType() != type) return nullptr;
    RenderGraphPass& pass = *passes_[slot];
    pass.resetData();
    pass.textures.clear();
    pass.rendererLists.clear();
    pass.colourCount = 0;
    pass.colour = {};
    pass.depth = {};
    pass.clearColour = vec4(0.0f);
    pass.allowGlobalState = false;
    ++passCount_;
    return &pass;
}

void RenderGraph::storePass(std::unique_ptr<RenderGraphPass> pass) {
    auto slot = static_cast<std::size_t>(passCount_);
    if (slot < passes_.size())
        passes_[slot] = std::move(pass);
    else
        passes_.push_back(std::move(pass));
    ++passCount_;
}

bool RenderGraph::checkHandle(TextureHandle handle, std::string_view what) const {
    if (textureDesc(handle)) return true;
    logError("render graph: pass '{}' uses a texture handle that is empty or of another frame", what);
    return false;
}

void RenderGraph::attach(RenderGraphPass& pass, TextureHandle handle, int index, LoadAction load,
                         StoreAction store) {
    if (pass.kind != RenderGraphPassKind::Raster) {
        logError("render graph: unsafe pass '{}' declares attachments; it sets its own targets", pass.name);
        return;
    }
    if (!checkHandle(handle, pass.name)) return;
    // A negative index stands for the depth attachment.
    if (index < 0) {
        pass.depth = {handle, load, store};
        return;
    }
    if (index >= kMaxColourAttachments) {
        logError("render graph: pass '{}' attaches colour {} of at most {}", pass.name, index,
                 kMaxColourAttachments);
        return;
    }
    pass.colour[static_cast<std::size_t>(index)] = {handle, load, store};
    // Attaching only colour 1 makes the count 2 and leaves slot 0 empty, which is why
    // computeLifetimes tests each colour handle before using its index.
    pass.colourCount = std::max(pass.colourCount, index + 1);
}

// Passes are visited in order, so the first touch fixes firstUse and the latest one sets lastUse.
// Attachments count as uses as much as declared textures do.
void RenderGraph::computeLifetimes() {
    auto touch = [](TextureEntry& t, int pass) {
        if (t.firstUse < 0) t.firstUse = pass;
        t.lastUse = pass;
    };
    for (int i = 0; i < passCount_; ++i) {
        const RenderGraphPass& p = *passes_[static_cast<std::size_t>(i)];
        for (const auto& u : p.textures)
            touch(textures_[static_cast<std::size_t>(u.handle.index)], i);
        for (int c = 0; c < p.colourCount; ++c)
            if (p.colour[static_cast<std::size_t>(c)].handle.isValid())
                touch(textures_[static_cast<std::size_t>(p.colour[static_cast<std::size_t>(c)].handle.index)],
                      i);
        if (p.depth.handle.isValid()) touch(textures_[static_cast<std::size_t>(p.depth.handle.index)], i);
    }
}

// Takes the first idle pool texture with the same storage, else creates one. The contents are
// whatever the last borrower left, so a pass must clear or fully write a scratch texture before
// anything reads it.
void RenderGraph::acquire(int textureIndex) {
    TextureEntry& t = textures_[static_cast<std::size_t>(textureIndex)];
    for (PoolEntry& e : pool_) {
        if (e.lent || !e.texture->desc().sameStorage(t.desc)) continue;
        e.lent = true;
        e.lastFrame = frame_;
        if (e.texture->desc().filter != t.desc.filter) e.texture->setFilter(t.desc.filter);
        if (e.texture->desc().wrap != t.desc.wrap) e.texture->setWrap(t.desc.wrap);
        t.texture = e.texture;
        return;
    }
    pool_.push_back({Texture::create(t.desc), true, frame_});
    t.texture = pool_.back().texture;
}

void RenderGraph::release(int textureIndex) {
    TextureEntry& t = textures_[static_cast<std::size_t>(textureIndex)];
    for (PoolEntry& e : pool_)
        if (e.texture == t.texture) e.lent = false;
    t.texture.reset();
}

void RenderGraph::bindAttachments(const RenderGraphPass& pass, CommandList& cmd) const {
    RenderTargetSetup setup;
    setup.colourCount = pass.colourCount;
    for (int c = 0; c < pass.colourCount; ++c)
        setup.colour[static_cast<std::size_t>(c)].texture =
            resolve(pass.colour[static_cast<std::size_t>(c)].handle);
    setup.depth.texture = resolve(pass.depth.handle);
    // The setup has one load and one store action for all colours, and attachment 0 supplies them.
    if (pass.colourCount > 0) {
        setup.colourLoad = pass.colour[0].load;
        setup.colourStore = pass.colour[0].store;
    }
    setup.depthLoad = pass.depth.load;
    setup.depthStore = pass.depth.store;
    setup.clearColour = pass.clearColour;
    cmd.setRenderTarget(setup);
}

void RenderGraph::runPass(int index, CommandList& cmd, RendererListRecorder* lists) {
    RenderGraphPass& pass = *passes_[static_cast<std::size_t>(index)];
    if (!pass.hasRenderFunc()) {
        logError("render graph: pass '{}' has no render function", pass.name);
        return;
    }
    for (const auto& u : pass.textures)
        if (reads(u.access))
            for (int c = 0; c < pass.colourCount; ++c)
                if (pass.colour[static_cast<std::size_t>(c)].handle == u.handle)
                    logError("render graph: pass '{}' samples its own target", pass.name);

    cmd.beginSample(pass.label);
    if (pass.kind == RenderGraphPassKind::Raster) bindAttachments(pass, cmd);
    // Taken after the attachments are bound, so the graph's own SetRenderTarget is not reported
    // below as the pass's.
    std::size_t first = cmd.size();
    RenderGraphContext context(*this, cmd, lists, index);
    pass.run(context);
    // The checks read what the pass recorded and only log; offending commands stay in the list.
    for (std::size_t i = first; i < cmd.size(); ++i) {
        const Command& c = cmd.commands()[i];
        bool global =
            std::holds_alternative<cmd::SetGlobal>(c) || std::holds_alternative<cmd::SetGlobalKeyword>(c);
        if (global && !pass.allowGlobalState)
            logError("render graph: pass '{}' changes global state without being allowed to", pass.name);
        if (pass.kind == RenderGraphPassKind::Raster && std::holds_alternative<cmd::SetRenderTarget>(c))
            logError("render graph: raster pass '{}' sets a target; declare attachments instead", pass.name);
    }
    cmd.endSample(pass.label);
}

void RenderGraph::execute(CommandList& cmd, RendererListRecorder* lists) {
    executing_ = true;
    computeLifetimes();
    for (int i = 0; i < passCount_; ++i) {
        // Acquiring before the pass and releasing after it means a texture last used in pass 2 can
        // serve another first used in pass 3, but not one first used in pass 2. A texture that no
        // pass uses never gets storage.
        for (std::size_t t = 0; t < textures_.size(); ++t)
            if (!textures_[t].imported && textures_[t].firstUse == i) acquire(static_cast<int>(t));
        runPass(i, cmd, lists);
        for (std::size_t t = 0; t < textures_.size(); ++t)
            if (!textures_[t].imported && textures_[t].lastUse == i) release(static_cast<int>(t));
    }
    executing_ = false;
    trimPool();
}

void RenderGraph::trimPool() {
    // lastFrame is the frame of the last loan: lent last in frame 10, a texture stays through
    // frame 18 and goes at the end of frame 19.
    std::erase_if(pool_,
                  [&](const PoolEntry& e) { return !e.lent && frame_ - e.lastFrame > kPoolIdleFrames; });
}

}  // namespace engine
