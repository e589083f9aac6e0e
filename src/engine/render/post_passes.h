#pragma once

#include "engine/render/camera.h"
#include "engine/render/feature_pass.h"

#include <array>

namespace engine {

/// A texture field of a post pass's data and how the pass uses it.
struct PostTextureUse {
    TexturePtr* texture;
    AccessFlags access;
};

/// The family of full-screen post passes. Each differs by its data and `Derived::executePass`, the
/// one body both paths call: the immediate path records it into a pooled buffer, the graph path
/// imports the data's textures, declares their use and calls it from the render function with the
/// textures the graph resolves.
template <typename Derived, typename Data>
class PostPass : public FeaturePass {
  public:
    using FeaturePass::FeaturePass;
    /// Filled by the post feature before the pass runs.
    Data data;

    void execute(RenderContext& context) override {
        executeInPooledBuffer(context, [&](CommandBuffer& cmd) { Derived::executePass(data, cmd); });
    }

    void recordRenderGraph(RenderGraph& graph, RenderGraphFrame&) override {
        GraphData* g = nullptr;
        auto builder = graph.addUnsafePass<GraphData>(profilingSampler.name(), g);
        g->data = data;
        auto uses = g->data.textures();
        for (std::size_t i = 0; i < uses.size(); ++i)
            if (*uses[i].texture)
                g->handles[i] = builder.useTexture(graph.importTexture(*uses[i].texture), uses[i].access);
        builder.allowGlobalStateModification(true);
        builder.setRenderFunc([](GraphData& d, RenderGraphContext& context) {
            auto textures = d.data.textures();
            for (std::size_t i = 0; i < textures.size(); ++i)
                if (d.handles[i].isValid()) *textures[i].texture = context.texture(d.handles[i]);
            Derived::executePass(d.data, context.cmd);
        });
    }

  private:
    struct GraphData {
        Data data;
        std::array<TextureHandle, std::tuple_size_v<decltype(std::declval<Data&>().textures())>> handles{};
    };
};

/// Boxes that move on their own (cars), for the passes that reproject pixels into the last
/// frame: a pixel inside one moved with its box, not with the still world.
struct MovingBodies {
    static constexpr int kMax = 8;  ///< the shaders' limit
    int count = 0;
    std::array<mat4, kMax> worldToLocal{};          ///< now
    std::array<mat4, kMax> previousLocalToWorld{};  ///< at the frame drawn before
    std::array<vec4, kMax> boxMin{}, boxMax{};      ///< each box, in its body's space
    /// Sets the shaders' globals (post/moving_bodies.glsl).
    void bind(CommandList& cmd) const;
};

struct TemporalAaData {
    MaterialPtr material;
    TexturePtr source, depth, history, output;
    mat4 inverseViewProjection{1.0f};  ///< current, without jitter
    mat4 previousViewProjection{1.0f};
    float feedback = 0.9f;  ///< weight of the history, 0..1
    bool historyValid = false;
    TaaQuality quality = TaaQuality::High;
    MovingBodies bodies;
    auto textures() {
        return std::array{
            PostTextureUse{&source, AccessFlags::Read}, PostTextureUse{&depth, AccessFlags::Read},
            PostTextureUse{&history, AccessFlags::Read}, PostTextureUse{&output, AccessFlags::Write}};
    }
};
class TemporalAaPass final : public PostPass<TemporalAaPass, TemporalAaData> {
  public:
    TemporalAaPass() : PostPass("Temporal Anti-aliasing", RenderPassEvent::BeforeRenderingPostProcessing) {}
    /// Sets the material's keywords for the quality (shaders/post/temporal_aa.glsl), then draws.
    static void executePass(const TemporalAaData& d, CommandList& cmd);
};

struct MotionBlurData {
    MaterialPtr material;
    TexturePtr source, depth, output;
    mat4 inverseViewProjection{1.0f};
    mat4 previousViewProjection{1.0f};
    float intensity = 0.5f;
    float maxLength = 0.05f;  ///< uv
    int samples = 8;
    MovingBodies bodies;
    auto textures() {
        return std::array{PostTextureUse{&source, AccessFlags::Read},
                          PostTextureUse{&depth, AccessFlags::Read},
                          PostTextureUse{&output, AccessFlags::Write}};
    }
};
class MotionBlurPass final : public PostPass<MotionBlurPass, MotionBlurData> {
  public:
    MotionBlurPass() : PostPass("Motion Blur", RenderPassEvent::BeforeRenderingPostProcessing) {}
    static void executePass(const MotionBlurData& d, CommandList& cmd);
};

struct DepthOfFieldData {
    MaterialPtr material;
    TexturePtr source, depth, coc, blurA, blurB, output;
    bool bokeh = false;
    vec4 params{0.0f};       ///< gaussian: start, end; bokeh: focus distance, lens coefficient in pixels
    float maxRadius = 8.0f;  ///< pixels
    vec2 nearFar{0.3f, 1000.0f};
    auto textures() {
        return std::array{
            PostTextureUse{&source, AccessFlags::Read},     PostTextureUse{&depth, AccessFlags::Read},
            PostTextureUse{&coc, AccessFlags::ReadWrite},   PostTextureUse{&blurA, AccessFlags::ReadWrite},
            PostTextureUse{&blurB, AccessFlags::ReadWrite}, PostTextureUse{&output, AccessFlags::Write}};
    }
};
class DepthOfFieldPass final : public PostPass<DepthOfFieldPass, DepthOfFieldData> {
  public:
    DepthOfFieldPass() : PostPass("Depth of Field", RenderPassEvent::BeforeRenderingPostProcessing) {}
    static void executePass(const DepthOfFieldData& d, CommandList& cmd);
};

struct UberData {
    MaterialPtr material;
    TexturePtr source, output;
    /// Without an output texture the pass draws onto this target at `presentViewport`.
    RenderTargetSetup presentTarget;
    glm::ivec4 presentViewport{0};
    float exposure = 1.0f;  ///< linear multiplier
    float contrast = 1.0f;  ///< exponent about middle grey
    float saturation = 1.0f;
    float hueShift = 0.0f;  ///< turns
    vec3 filter{1.0f};
    int tonemapMode = 2;
    auto textures() {
        return std::array{PostTextureUse{&source, AccessFlags::Read},
                          PostTextureUse{&output, AccessFlags::Write}};
    }
};
/// Exposure, grading and tone mapping into the display-ready image.
class UberPostPass final : public PostPass<UberPostPass, UberData> {
  public:
    UberPostPass() : PostPass("Uber Post", RenderPassEvent::BeforeRenderingPostProcessing) {}
    static void executePass(const UberData& d, CommandList& cmd);
};

struct FxaaData {
    MaterialPtr material;
    TexturePtr source, output;
    float subpixel = 0.75f;
    float edgeThreshold = 0.166f;
    float edgeThresholdMin = 0.0833f;
    auto textures() {
        return std::array{PostTextureUse{&source, AccessFlags::Read},
                          PostTextureUse{&output, AccessFlags::Write}};
    }
};
class FxaaPass final : public PostPass<FxaaPass, FxaaData> {
  public:
    FxaaPass() : PostPass("FXAA", RenderPassEvent::AfterRenderingPostProcessing - 1) {}
    static void executePass(const FxaaData& d, CommandList& cmd);
};

}  // namespace engine
