/*
 * Checks how features queue render passes, and that a pass records the same commands on the
 * immediate path as through the render graph. Small test features and passes with known output are
 * turned into text, either names with events or a line per command, so the two paths compare by
 * plain equality. The last tests run the post-processing feature for its camera jitter and its
 * temporal shader keywords. Calling collect gathers the passes and also lets features write to the
 * camera frame, so it precedes the checks on either.
 */
#include "engine/render/feature_renderer.h"
#include "engine/render/post_process_feature.h"
#include "engine/render/renderer.h"
#include "engine/render/volume_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class NamedPass final : public FeaturePass {
  public:
    // Taking the event as a number lets a test place passes at 0, 200 or 1000 without naming
    // enumerators.
    NamedPass(const char* name, int event) : FeaturePass(name, RenderPassEvent(event)) {}
    void execute(RenderContext&) override {}
};

/// Queues its passes in the order given.
class ListFeature final : public RenderFeature {
  public:
    // The passes are built once and owned here, since enqueuePass is handed a reference and the
    // same objects are queued again at each collect.
    explicit ListFeature(std::vector<std::pair<const char*, int>> passes) {
        for (auto [passName, event] : passes)
            passes_.push_back(std::make_unique<NamedPass>(passName, event));
    }
    void create() override { ++created; }
    void addRenderPasses(FeatureRenderer& renderer, CameraFrame&) override {
        for (auto& p : passes_)
            renderer.enqueuePass(*p);
    }
    void dispose() override {
        if (disposals) ++*disposals;
    }
    int created = 0;
    // Points to a counter outside the feature, because the feature is already destroyed when the
    // test reads the count. Null means nobody is counting.
    int* disposals = nullptr;

  private:
    std::vector<std::unique_ptr<NamedPass>> passes_;
};

// A pass named Clouds at event 450 becomes "Clouds@450", so a failed comparison shows both the
// order and the event.
std::vector<std::string> namesAndEvents(const std::vector<RenderPass*>& passes) {
    std::vector<std::string> out;
    for (const RenderPass* p : passes)
        out.push_back(p->profilingLabel.name() + "@" + std::to_string(static_cast<int>(p->renderPassEvent)));
    return out;
}

TEST(FeatureRenderer, RunsPassesByEventThenByQueueOrderOnBothPaths) {
    VolumeManager volumes;
    FeatureRenderer renderer(&volumes);
    // The clean-up pass is queued first but has the highest event, so it must move to the end. The
    // two passes at 200 tie and must keep the order in which they were queued.
    auto& sky = renderer.addFeature<ListFeature>(std::vector<std::pair<const char*, int>>{
        {"Sky Clean-up", 1000}, {"Sky Tables", 200}, {"Sky Probe", 200}});
    auto& clouds = renderer.addFeature<ListFeature>(
        std::vector<std::pair<const char*, int>>{{"Clouds", 450}, {"Cloud Shadows", 0}});
    auto& off =
        renderer.addFeature<ListFeature>(std::vector<std::pair<const char*, int>>{{"Switched Off", 300}});
    off.setActive(false);
    // The inactive feature has been created like the others; being switched off shows only in its
    // pass missing from the expected list.
    EXPECT_EQ(sky.created + clouds.created + off.created, 3);

    const std::vector<std::string> expected{"Cloud Shadows@0", "Sky Tables@200", "Sky Probe@200",
                                            "Clouds@450", "Sky Clean-up@1000"};
    // The same features are collected both ways, so the order cannot depend on the path.
    for (bool graph : {false, true}) {
        renderer.useRenderGraph = graph;
        CameraFrame frame;
        std::vector<RenderPass*> out;
        renderer.collect(frame, out);
        EXPECT_EQ(namesAndEvents(out), expected) << "graph " << graph;
        // Under the graph the renderer sees stand-ins, not the passes themselves.
        EXPECT_EQ(out[0] == renderer.queuedPasses()[0], !graph);
    }

    renderer.removeFeature(clouds);
    // The two left are the sky feature and the inactive one, which still counts as a feature.
    EXPECT_EQ(renderer.features().size(), 2u);
}

TEST(FeatureRenderer, CreatesOnAddAndDisposesOnRemovalAndDestruction) {
    VolumeManager volumes;
    int disposals = 0;
    {
        FeatureRenderer renderer(&volumes);
        auto& kept = renderer.addFeature<ListFeature>(std::vector<std::pair<const char*, int>>{});
        auto& removed = renderer.addFeature<ListFeature>(std::vector<std::pair<const char*, int>>{});
        kept.disposals = removed.disposals = &disposals;
        // Calls create a second time on features that already exist, which makes the count 2. It
        // must not dispose them: the counter is already attached, and the checks below leave no
        // room for extra disposals.
        renderer.recreateFeatures();
        EXPECT_EQ(kept.created, 2);
        renderer.removeFeature(removed);
        EXPECT_EQ(disposals, 1);
    }
    // Leaving the block destroyed the renderer, which disposes the feature it still held. The one
    // removed earlier is not disposed again, or this would be 3.
    EXPECT_EQ(disposals, 2);
}

/// A pass whose one body sets a keyword and draws a material into the camera's colour, so the two
/// paths can be compared command for command.
class SamplePass final : public FeaturePass {
  public:
    struct PassData {
        MaterialPtr material;
        TexturePtr target;
        float strength = 0.0f;
    };
    SamplePass() : FeaturePass("Sample", RenderPassEvent::AfterRenderingSkybox + 1) {}

    MaterialPtr material = Material::create(nullptr, "sample");
    float strength = 0.25f;

    // Static and fed by its argument alone, so both paths run exactly the same body and cannot
    // drift apart through members of the pass.
    static void executePass(const PassData& d, CommandList& cmd) {
        cmd.enableKeyword(PropertyId("SAMPLE_ON"));
        cmd.setGlobalFloat(PropertyId("_SampleStrength"), d.strength);
        cmd.blit(d.target, RenderTargetSetup::to(d.target, nullptr, LoadAction::Load), d.material, 4);
    }
    void execute(RenderContext& context) override {
        PassData d{material, context.frame().colour, strength};
        // The body captures d by reference, so it has to run before execute returns.
        executeInPooledBuffer(context, [&](CommandBuffer& cmd) { executePass(d, cmd); });
    }
    void recordRenderGraph(RenderGraph& graph, RenderGraphFrame& frame) override {
        // While recording, just a handle is known. The real texture is put into data.target when
        // the graph runs the pass.
        struct GraphData {
            PassData data;
            TextureHandle colour;
        };
        GraphData* g = nullptr;
        auto b = graph.addUnsafePass<GraphData>("Sample", g);
        // Material and strength are copied now, so later changes to the pass's members do not
        // reach a pass already recorded.
        g->data = {material, nullptr, strength};
        // Declared as read and write because the body loads the existing colour and draws over it.
        g->colour = b.useTexture(frame.activeColour, AccessFlags::ReadWrite);
        // The body sets a keyword and a global float, which the graph has to be told about
        // beforehand.
        b.allowGlobalStateModification(true);
        // Captures nothing; all it needs comes from the graph's own data, which is still there
        // when the pass runs.
        b.setRenderFunc([](GraphData& d, RenderGraphContext& ctx) {
            d.data.target = ctx.texture(d.colour);
            executePass(d.data, ctx.cmd);
        });
    }
};

/// Commands as comparable text: kind and the values that matter.
std::vector<std::string> describe(const CommandList& list) {
    std::vector<std::string> out;
    for (const Command& c : list.commands()) {
        // The index tells the kind of command, so kinds without a branch below still compare by
        // kind and position.
        std::string s = std::to_string(c.index());
        if (auto* g = std::get_if<cmd::SetGlobal>(&c)) s += g->id.name() + std::to_string(g->value.asFloat());
        if (auto* k = std::get_if<cmd::SetGlobalKeyword>(&c))
            s += k->keyword.name() + (k->enabled ? "+" : "-");
        // Textures are told apart by address, which is enough to see whether two commands mean the
        // same one.
        if (auto* t = std::get_if<cmd::SetRenderTarget>(&c))
            s += std::to_string(reinterpret_cast<std::uintptr_t>(t->target.colour[0].texture.get()));
        if (auto* f = std::get_if<cmd::DrawFullScreen>(&c))
            s += f->material->name + std::to_string(f->pass) +
                 std::to_string(reinterpret_cast<std::uintptr_t>(f->source.get()));
        if (auto* b = std::get_if<cmd::BeginSample>(&c)) s += b->label.name();
        if (auto* e = std::get_if<cmd::EndSample>(&c)) s += e->label.name();
        out.push_back(s);
    }
    return out;
}

TEST(FeatureRenderer, ImmediateAndGraphPathsOfAPassRecordTheSameCommands) {
    VolumeManager volumes;
    FeatureRenderer features(&volumes);
    Renderer renderer(nullptr);
    SamplePass pass;
    std::vector<std::string> recorded[2];
    for (bool graph : {false, true}) {
        CameraFrame frame;
        frame.colour = Texture::create(TextureDesc{});
        CommandList list;
        RenderContext context(renderer, frame, list, renderer.globals());
        features.useRenderGraph = graph;
        features.runPass(pass, context);
        // The bool serves as the index: 0 holds the immediate path, 1 the graph.
        recorded[graph] = describe(list);
        for (std::string& s : recorded[graph])  // the targets differ between the two frames
            if (auto p = s.find(std::to_string(reinterpret_cast<std::uintptr_t>(frame.colour.get())));
                p != std::string::npos)
                s.replace(p, std::string::npos, "colour");
    }
    EXPECT_EQ(recorded[0], recorded[1]);
    EXPECT_EQ(recorded[0].size(), 6u);  // sample begin, keyword, float, target, draw, sample end
}

TEST(PostProcessFeature, JittersOnlyTemporallyAntiAliasedCamerasAndAsksForDepth) {
    VolumeManager volumes;
    FeatureRenderer renderer(&volumes);
    auto& post = renderer.addFeature<PostProcessFeature>();
    std::vector<RenderPass*> out;

    CameraFrame fxaa;
    fxaa.antiAliasing = AntiAliasing::Fxaa;
    // Collecting is what lets the feature fill in jitter and requirements. A camera with FXAA must
    // come out with its defaults untouched.
    renderer.collect(fxaa, out);
    EXPECT_EQ(fxaa.jitter, vec2(0.0f));
    EXPECT_FALSE(fxaa.requirements.depth);
    EXPECT_FLOAT_EQ(fxaa.postExposure, 1.0f);

    std::vector<vec2> jitters;
    for (long i = 0; i < 8; ++i) {
        CameraFrame taa;
        taa.antiAliasing = AntiAliasing::Taa;
        taa.frameIndex = i;
        renderer.collect(taa, out);
        EXPECT_TRUE(taa.requirements.depth);
        EXPECT_LE(glm::abs(taa.jitter.x), 0.5f);
        EXPECT_LE(glm::abs(taa.jitter.y), 0.5f);
        // Each offset is compared with all earlier ones, so the eight frames must give eight
        // different offsets. The check after the loop shows that frame 8 starts the cycle again.
        for (const vec2& j : jitters)
            EXPECT_NE(j, taa.jitter);
        jitters.push_back(taa.jitter);
    }
    EXPECT_EQ(PostProcessFeature::jitter(8), PostProcessFeature::jitter(0));
    (void)post;
}

/// The temporal pass's keywords as the list sets them before its draw, "NAME+" on and "NAME-" off.
std::vector<std::string> temporalKeywords(const CommandList& list, const MaterialPtr& material) {
    std::vector<std::string> out;
    for (const Command& c : list.commands()) {
        if (auto* k = std::get_if<cmd::SetMaterialKeyword>(&c); k && k->material == material)
            out.push_back(k->keyword.name() + (k->enabled ? "+" : "-"));
        // Keywords set after the draw cannot affect it, so the search ends there.
        if (auto* f = std::get_if<cmd::DrawFullScreen>(&c); f && f->material == material) break;
    }
    return out;
}

TEST(PostProcessFeature, RecordsTheCamerasTemporalQualityAsTheShaderVariant) {
    struct Case {
        TaaQuality quality;
        std::vector<std::string> keywords;
    };
    // Each step up in quality switches on one more keyword. The ones that are off are expected as
    // explicit commands too: the material is shared between cameras and frames, and without them a
    // lower quality could inherit a keyword from a higher one.
    const Case cases[] = {
        {TaaQuality::VeryLow,
         {"TAA_NEAREST_DEPTH-", "TAA_WIDE_NEIGHBOURHOOD-", "TAA_BICUBIC_HISTORY-", "TAA_VARIANCE_CLIP-"}},
        {TaaQuality::Low,
         {"TAA_NEAREST_DEPTH+", "TAA_WIDE_NEIGHBOURHOOD-", "TAA_BICUBIC_HISTORY-", "TAA_VARIANCE_CLIP-"}},
        {TaaQuality::Medium,
         {"TAA_NEAREST_DEPTH+", "TAA_WIDE_NEIGHBOURHOOD+", "TAA_BICUBIC_HISTORY-", "TAA_VARIANCE_CLIP-"}},
        {TaaQuality::High,
         {"TAA_NEAREST_DEPTH+", "TAA_WIDE_NEIGHBOURHOOD+", "TAA_BICUBIC_HISTORY+", "TAA_VARIANCE_CLIP-"}},
        {TaaQuality::VeryHigh,
         {"TAA_NEAREST_DEPTH+", "TAA_WIDE_NEIGHBOURHOOD+", "TAA_BICUBIC_HISTORY+", "TAA_VARIANCE_CLIP+"}},
    };
    VolumeManager volumes;
    Renderer renderer(nullptr);
    for (bool graph : {false, true}) {
        FeatureRenderer features(&volumes);
        features.useRenderGraph = graph;
        // One feature serves all the cases of a path, so its material carries over from one
        // quality to the next.
        auto& post = features.addFeature<PostProcessFeature>();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << int(c.quality) << (graph ? " graph" : " immediate"));
            CameraFrame frame;
            frame.antiAliasing = AntiAliasing::Taa;
            frame.taaQuality = c.quality;
            TextureDesc desc;
            desc.width = desc.height = 8;
            desc.format = TextureFormat::RGBA16F;
            frame.colour = Texture::create(desc);
            // Reuses the description with another format, so depth has the same 8 by 8 size as the
            // colour.
            desc.format = TextureFormat::R32F;
            frame.depthTexture = Texture::create(desc);
            std::vector<RenderPass*> passes;
            // Called for its effect on the feature and the frame; the list of passes is not read
            // here.
            features.collect(frame, passes);
            CommandList list;
            RenderContext context(renderer, frame, list, renderer.globals());
            post.renderPostProcessing(context);
            EXPECT_EQ(temporalKeywords(list, post.temporalAa.data.material), c.keywords);
        }
    }
}

}  // namespace
}  // namespace engine
