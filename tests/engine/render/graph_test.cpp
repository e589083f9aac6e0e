/*
 * Follows the render graph through its frame cycle: beginFrame opens a frame, handles come from
 * creating or importing textures, passes are recorded against those handles, and execute runs them
 * into a command list. Most tests record their passes through one helper, whose body notes the
 * texture a handle turned into and sets a marker value. Storage sharing is then judged by
 * comparing pointers, order by reading markers back from the list, and misuse by counting logged
 * errors.
 */
#include "engine/core/log.h"
#include "engine/render/render_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

/// Counts error lines while alive.
struct ErrorCounter {
    int errors = 0;
    // The sink keeps this object's address, so the destructor must take it out before the object
    // goes.
    ErrorCounter() {
        Log::setSink([this](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    }
    ~ErrorCounter() { Log::setSink({}); }
};

// Calls with the same size give equal descriptions, which is what lets the graph serve them from
// the same storage.
TextureDesc scratchDesc(int size = 16) {
    TextureDesc d;
    d.name = "scratch";
    d.format = TextureFormat::RGBA16F;
    d.width = d.height = size;
    return d;
}

struct Seen {
    // Plain pointers, so that noting a texture adds no owner and leaves the use counts checked
    // below unchanged.
    std::vector<Texture*> textures;
};
struct UseData {
    TextureHandle texture;
    Seen* seen = nullptr;
    float marker = 0.0f;
};

void recordUse(RenderGraph& graph, const char* name, TextureHandle t, AccessFlags access, Seen& seen,
               float marker) {
    UseData* data = nullptr;
    auto b = graph.addUnsafePass<UseData>(name, data);
    data->texture = b.useTexture(t, access);
    // Kept by address: the caller's Seen must outlive execute, when the body writes to it.
    data->seen = &seen;
    data->marker = marker;
    // Needed because the body sets a global float.
    b.allowGlobalStateModification(true);
    b.setRenderFunc([](UseData& d, RenderGraphContext& ctx) {
        // A handle becomes a texture only while the pass runs, so this cannot be done when
        // recording.
        d.seen->textures.push_back(ctx.texture(d.texture).get());
        ctx.cmd.setGlobalFloat(PropertyId("_Marker"), d.marker);
    });
}

TEST(RenderGraph, RunsPassesInRecordingOrderWithTheirData) {
    RenderGraph graph;
    graph.beginFrame();
    Seen seen;
    TextureHandle t = graph.createTexture(scratchDesc());
    // The names deliberately disagree with the recording order, so sorting by name would show up
    // in the markers as 1, 2, 3.
    recordUse(graph, "Third", t, AccessFlags::Write, seen, 3.0f);
    recordUse(graph, "First", t, AccessFlags::Read, seen, 1.0f);
    recordUse(graph, "Second", t, AccessFlags::Read, seen, 2.0f);
    CommandList cmd;
    graph.execute(cmd);

    std::vector<float> markers;
    for (const auto* g : cmd.all<cmd::SetGlobal>())
        markers.push_back(g->value.asFloat());
    EXPECT_EQ(markers, (std::vector<float>{3.0f, 1.0f, 2.0f}));
    auto samples = cmd.all<cmd::BeginSample>();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0]->label.name(), "Third");
    EXPECT_EQ(cmd.all<cmd::EndSample>().size(), 3u);
}

TEST(RenderGraph, ImportedTexturesStayTheCallersAndCreatedOnesLiveForTheirPasses) {
    RenderGraph graph;
    TexturePtr persistent = Texture::create(scratchDesc(32));
    Seen seen;
    graph.beginFrame();
    TextureHandle imported = graph.importTexture(persistent);
    TextureHandle scratch = graph.createTexture(scratchDesc());
    recordUse(graph, "Import", imported, AccessFlags::ReadWrite, seen, 0);
    recordUse(graph, "Write", scratch, AccessFlags::Write, seen, 0);
    recordUse(graph, "Read", scratch, AccessFlags::Read, seen, 0);
    CommandList cmd;
    graph.execute(cmd);

    ASSERT_EQ(seen.textures.size(), 3u);
    EXPECT_EQ(seen.textures[0], persistent.get());
    ASSERT_NE(seen.textures[1], nullptr);
    // Both passes use one handle, so the reader must get the storage the writer filled.
    EXPECT_EQ(seen.textures[1], seen.textures[2]);
    EXPECT_EQ(seen.textures[1]->width(), 16);
    // After the frame the scratch storage is back in the pool; the import is untouched.
    EXPECT_EQ(graph.resolve(scratch), nullptr);
    EXPECT_EQ(graph.resolve(imported), persistent);
    EXPECT_EQ(persistent.use_count(), 2);  // ours and the frame's record until the next frame

    // The next frame's texture of the same description reuses the storage; old handles are dead.
    Texture* first = seen.textures[1];
    // Emptied so that entry 0 below belongs to the second frame.
    seen.textures.clear();
    graph.beginFrame();
    EXPECT_EQ(graph.resolve(imported), nullptr);
    EXPECT_EQ(persistent.use_count(), 1);
    TextureHandle again = graph.createTexture(scratchDesc());
    recordUse(graph, "Again", again, AccessFlags::Write, seen, 0);
    cmd.clear();
    graph.execute(cmd);
    EXPECT_EQ(seen.textures.at(0), first);
    // One texture in the pool means the second frame allocated no storage of its own.
    EXPECT_EQ(graph.pooledTextureCount(), 1u);
}

TEST(RenderGraph, ScratchTexturesShareStorageOnlyWhenTheirUsesDoNotOverlap) {
    RenderGraph graph;
    Seen seen;
    CommandList cmd;

    graph.beginFrame();
    TextureHandle a = graph.createTexture(scratchDesc()), b = graph.createTexture(scratchDesc());
    recordUse(graph, "A", a, AccessFlags::Write, seen, 0);
    recordUse(graph, "B", b, AccessFlags::Write, seen, 0);
    graph.execute(cmd);
    // The last use of a comes before the first use of b, so one storage can serve both in turn.
    EXPECT_EQ(seen.textures[0], seen.textures[1]);

    seen.textures.clear();
    graph.beginFrame();
    a = graph.createTexture(scratchDesc());
    b = graph.createTexture(scratchDesc());
    recordUse(graph, "A", a, AccessFlags::Write, seen, 0);
    recordUse(graph, "B", b, AccessFlags::Write, seen, 0);
    // This stretches the life of a over all three passes. Sharing with b would now let pass B
    // overwrite what is read here.
    recordUse(graph, "A again", a, AccessFlags::Read, seen, 0);
    graph.execute(cmd);
    EXPECT_NE(seen.textures[0], seen.textures[1]);
    EXPECT_EQ(seen.textures[0], seen.textures[2]);
}

struct RasterData {
    TextureHandle colour;
    TextureHandle sampled;
};

TEST(RenderGraph, RasterPassesGetTheirAttachmentsAndMisuseIsReported) {
    RenderGraph graph;
    TexturePtr target = Texture::create(scratchDesc());
    TexturePtr other = Texture::create(scratchDesc());
    graph.beginFrame();
    TextureHandle t = graph.importTexture(target);
    TextureHandle o = graph.importTexture(other);
    RasterData* data = nullptr;
    auto b = graph.addRasterPass<RasterData>("Raster", data);
    // Declaring the attachment makes the graph set the render target itself; the body has no
    // command for it.
    b.setRenderAttachment(t, 0, LoadAction::Clear, StoreAction::Store);
    data->sampled = o;  // used but never declared
    b.setRenderFunc([](RasterData& d, RenderGraphContext& ctx) {
        // A handle the pass did not declare yields null, and an error is logged.
        EXPECT_EQ(ctx.texture(d.sampled), nullptr);
        ctx.cmd.setGlobalFloat(PropertyId("_NotAllowed"), 1.0f);
    });
    // Must be in place before execute, since both mistakes happen inside the pass body.
    ErrorCounter counter;
    CommandList cmd;
    graph.execute(cmd);

    auto targets = cmd.all<cmd::SetRenderTarget>();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]->target.colour[0].texture, target);
    EXPECT_EQ(targets[0]->target.colourLoad, LoadAction::Clear);
    EXPECT_EQ(counter.errors, 2);  // the undeclared texture and the global change
}

TEST(RenderGraph, PassSlotsAreReusedFrameToFrame) {
    RenderGraph graph;
    Seen seen;
    CommandList cmd;
    for (int frame = 0; frame < 3; ++frame) {
        graph.beginFrame();
        TextureHandle t = graph.createTexture(scratchDesc());
        recordUse(graph, "Only", t, AccessFlags::Write, seen, float(frame));
        graph.execute(cmd);
    }
    // Three frames recorded one pass each, and the count is still 1 because each frame starts
    // again from the first slot. The marker 2 shows that the reused slot carries the last frame's
    // data.
    EXPECT_EQ(graph.passCount(), 1);
    EXPECT_EQ(cmd.all<cmd::SetGlobal>().back()->value.asFloat(), 2.0f);
}

}  // namespace
}  // namespace engine
