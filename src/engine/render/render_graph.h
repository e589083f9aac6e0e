#pragma once

#include "engine/gpu/command_list.h"
#include "engine/gpu/texture.h"
#include "engine/render/render_graph_lists.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// A texture of one frame's graph: imported (a persistent target that its owner keeps) or created
/// (scratch storage that the graph lends from its pool for the passes that use it). Valid only for
/// the frame it was made in.
struct TextureHandle {
    std::int32_t index = -1;
    std::uint32_t frame = 0;
    bool isValid() const { return index >= 0; }
    bool operator==(const TextureHandle&) const = default;
};

enum class AccessFlags : std::uint8_t { Read = 1, Write = 2, ReadWrite = 3 };
inline bool reads(AccessFlags a) {
    return (static_cast<int>(a) & 1) != 0;
}
inline bool writes(AccessFlags a) {
    return (static_cast<int>(a) & 2) != 0;
}

class RenderGraph;

/// What a pass's render function works with at execution.
class RenderGraphContext {
  public:
    RenderGraphContext(RenderGraph& graph, CommandList& commands, RendererListRecorder* lists, int pass)
        : cmd(commands), graph_(graph), lists_(lists), pass_(pass) {}

    CommandList& cmd;

    /// The storage behind a handle the pass declared; null (and an error) for an undeclared one.
    const TexturePtr& texture(TextureHandle handle) const;
    /// Records the draws of a renderer list the pass declared.
    void drawRendererList(RendererListHandle handle) const;

  private:
    RenderGraph& graph_;
    RendererListRecorder* lists_;
    int pass_;
};

enum class RenderGraphPassKind {
    /// Draws into the attachments it declares; the graph sets them before its function runs.
    Raster,
    /// Works on the command list directly: sets its own targets, copies, may change global state.
    Unsafe,
};

/// The graph's record of one pass, kept across frames so that a frame of the same passes as the
/// last one allocates nothing.
struct RenderGraphPass {
    struct TextureUse {
        TextureHandle handle;
        AccessFlags access;
    };
    struct Attachment {
        TextureHandle handle;
        LoadAction load = LoadAction::Load;
        StoreAction store = StoreAction::Store;
    };

    std::string name;
    PropertyId label;  // the name interned, for profiling samples
    RenderGraphPassKind kind = RenderGraphPassKind::Raster;
    std::vector<TextureUse> textures;
    std::vector<RendererListHandle> rendererLists;
    std::array<Attachment, kMaxColourAttachments> colour{};
    int colourCount = 0;
    Attachment depth;
    vec4 clearColour{0.0f};
    bool allowGlobalState = false;

    virtual ~RenderGraphPass() = default;
    virtual std::type_index dataType() const = 0;
    virtual void resetData() = 0;
    virtual bool hasRenderFunc() const = 0;
    virtual void run(RenderGraphContext& context) = 0;
    bool declares(TextureHandle handle) const;
};

template <typename PassData>
struct RenderGraphPassOf final : RenderGraphPass {
    using RenderFunc = void (*)(PassData& data, RenderGraphContext& context);
    PassData data{};
    RenderFunc func = nullptr;

    std::type_index dataType() const override { return typeid(PassData); }
    void resetData() override {
        data = PassData{};
        func = nullptr;
    }
    bool hasRenderFunc() const override { return func != nullptr; }
    void run(RenderGraphContext& context) override { func(data, context); }
};

/// Declares what a pass uses while it is being recorded. Render functions are plain functions of
/// the pass data (capture-free lambdas convert), so everything a pass needs at execution is in
/// its data.
template <typename PassData>
class RenderGraphBuilder {
  public:
    explicit RenderGraphBuilder(RenderGraph& graph, RenderGraphPassOf<PassData>& pass)
        : graph_(graph), pass_(pass) {}

    /// Declares a texture the pass samples or writes outside its attachments.
    TextureHandle useTexture(TextureHandle handle, AccessFlags access = AccessFlags::Read);
    /// Colour attachment `index` (0..3) with its load and store actions.
    void setRenderAttachment(TextureHandle handle, int index, LoadAction load = LoadAction::Load,
                             StoreAction store = StoreAction::Store);
    /// The depth attachment.
    void setRenderAttachmentDepth(TextureHandle handle, LoadAction load = LoadAction::Load,
                                  StoreAction store = StoreAction::Store);
    /// Colour used when an attachment's load action is Clear.
    void setClearColour(const vec4& colour) { pass_.clearColour = colour; }
    void useRendererList(RendererListHandle handle) { pass_.rendererLists.push_back(handle); }
    /// Lets the pass set global values and keywords that later passes see.
    void allowGlobalStateModification(bool allow) { pass_.allowGlobalState = allow; }
    /// Accepted for symmetry with graphs that cull; this graph runs every recorded pass.
    void allowPassCulling(bool) {}
    void setRenderFunc(typename RenderGraphPassOf<PassData>::RenderFunc func) { pass_.func = func; }

  private:
    RenderGraph& graph_;
    RenderGraphPassOf<PassData>& pass_;
};

/// One frame's passes, recorded by features and executed in recording order into a command list.
///
/// Created textures are lent from a pool when their first user runs and returned after their last
/// user, so scratch targets whose uses do not overlap share storage. Imported textures are the
/// caller's and are only looked up.
class RenderGraph {
  public:
    RenderGraph() = default;
    RenderGraph(const RenderGraph&) = delete;
    RenderGraph& operator=(const RenderGraph&) = delete;

    /// Starts recording a frame; handles of earlier frames stop resolving.
    void beginFrame();
    TextureHandle importTexture(TexturePtr texture);
    TextureHandle createTexture(const TextureDesc& desc);
    const TextureDesc* textureDesc(TextureHandle handle) const;
    RendererListHandle createRendererList(const GraphRendererList& list);
    RendererListHandle createSkyboxRendererList(const mat4& view, const mat4& projection) {
        return createRendererList(GraphRendererList::ofSkybox(view, projection));
    }
    RendererListHandle createRendererList(const RendererListDesc& desc) {
        return createRendererList(GraphRendererList::ofRenderers(desc));
    }
    const GraphRendererList* rendererList(RendererListHandle handle) const;

    /// A pass that draws into declared attachments. `data` points at the pass's data until the
    /// frame executes.
    template <typename PassData>
    RenderGraphBuilder<PassData> addRasterPass(std::string_view name, PassData*& data) {
        return addPass<PassData>(name, RenderGraphPassKind::Raster, data);
    }
    /// A pass with direct command-list access.
    template <typename PassData>
    RenderGraphBuilder<PassData> addUnsafePass(std::string_view name, PassData*& data) {
        return addPass<PassData>(name, RenderGraphPassKind::Unsafe, data);
    }

    /// Runs every recorded pass in recording order into `cmd`. Renderer lists are recorded through
    /// `lists` (none: their draws are skipped with an error).
    void execute(CommandList& cmd, RendererListRecorder* lists = nullptr);

    int passCount() const { return passCount_; }
    const RenderGraphPass& pass(int index) const { return *passes_[static_cast<std::size_t>(index)]; }
    /// Storage of a handle while the frame executes (null before its first user and after its last).
    const TexturePtr& resolve(TextureHandle handle) const;
    /// Pooled scratch textures, lent or free.
    std::size_t pooledTextureCount() const { return pool_.size(); }

  private:
    friend class RenderGraphContext;
    template <typename PassData>
    friend class RenderGraphBuilder;

    struct TextureEntry {
        TexturePtr texture;  // imported, or lent from the pool during its lifetime
        TextureDesc desc;
        bool imported = false;
        int firstUse = -1;
        int lastUse = -1;
    };
    struct PoolEntry {
        TexturePtr texture;
        bool lent = false;
        std::uint32_t lastFrame = 0;
    };

    template <typename PassData>
    RenderGraphBuilder<PassData> addPass(std::string_view name, RenderGraphPassKind kind, PassData*& data);
    RenderGraphPass* reusePass(std::type_index type);
    void storePass(std::unique_ptr<RenderGraphPass> pass);
    bool checkHandle(TextureHandle handle, std::string_view what) const;
    void attach(RenderGraphPass& pass, TextureHandle handle, int index, LoadAction load, StoreAction store);
    void computeLifetimes();
    void acquire(int textureIndex);
    void release(int textureIndex);
    void runPass(int index, CommandList& cmd, RendererListRecorder* lists);
    void bindAttachments(const RenderGraphPass& pass, CommandList& cmd) const;
    void trimPool();

    std::uint32_t frame_ = 0;
    bool executing_ = false;
    std::vector<std::unique_ptr<RenderGraphPass>> passes_;  // slots reused frame to frame
    int passCount_ = 0;
    std::vector<TextureEntry> textures_;
    std::vector<GraphRendererList> rendererLists_;
    std::vector<PoolEntry> pool_;
};

template <typename PassData>
RenderGraphBuilder<PassData> RenderGraph::addPass(std::string_view name, RenderGraphPassKind kind,
                                                  PassData*& data) {
    auto* pass = static_cast<RenderGraphPassOf<PassData>*>(reusePass(typeid(PassData)));
    if (!pass) {
        auto fresh = std::make_unique<RenderGraphPassOf<PassData>>();
        pass = fresh.get();
        storePass(std::move(fresh));
    }
    if (pass->name != name) {
        pass->name.assign(name);
        pass->label = PropertyId(name);
    }
    pass->kind = kind;
    data = &pass->data;
    return RenderGraphBuilder<PassData>(*this, *pass);
}

template <typename PassData>
TextureHandle RenderGraphBuilder<PassData>::useTexture(TextureHandle handle, AccessFlags access) {
    if (graph_.checkHandle(handle, pass_.name)) pass_.textures.push_back({handle, access});
    return handle;
}

template <typename PassData>
void RenderGraphBuilder<PassData>::setRenderAttachment(TextureHandle handle, int index, LoadAction load,
                                                       StoreAction store) {
    graph_.attach(pass_, handle, index, load, store);
}

template <typename PassData>
void RenderGraphBuilder<PassData>::setRenderAttachmentDepth(TextureHandle handle, LoadAction load,
                                                            StoreAction store) {
    graph_.attach(pass_, handle, -1, load, store);
}

}  // namespace engine
