/*
 * Gathers the passes that a camera's active features ask for and runs them directly or through the
 * render graph. collect blends the volumes, lets the features call back into enqueuePass, sorts
 * the queue and hands out either the passes or their proxies. A proxy's execute lands in runPass,
 * which records that single pass and executes the graph at once, drawing renderer lists through
 * the camera's context. Proxies are reused from camera to camera, so those handed out must run
 * before the next collect binds them again.
 */
#include "engine/render/feature_renderer.h"

#include "engine/core/log.h"
#include "engine/render/volume_manager.h"

#include <algorithm>

namespace engine {

namespace {
/// Records renderer lists through a camera's render context (which records into its own list, the
/// one the graph executes into).
class ContextRendererListRecorder : public RendererListRecorder {
  public:
    explicit ContextRendererListRecorder(RenderContext& context) : context_(context) {}
    void record(const GraphRendererList& list, CommandList&) override {
        if (list.skybox)
            context_.drawSkybox(list.view, list.projection);
        else
            context_.drawRenderers(list.renderers);
    }

  private:
    RenderContext& context_;
};

}  // namespace

/// Stands in for a pass under the render graph: same event and needs, graph path at execution.
class FeatureRenderer::GraphProxy final : public RenderPass {
  public:
    explicit GraphProxy(FeatureRenderer& owner) : owner_(owner) {}
    void bind(FeaturePass& pass) {
        // Copied at every bind, because the renderer reads these fields from the proxy and the
        // proxy may have stood for another pass before.
        pass_ = &pass;
        renderPassEvent = pass.renderPassEvent;
        requirements = pass.requirements;
        profilingLabel = pass.profilingLabel;
    }
    void execute(RenderContext& context) override { owner_.runPass(*pass_, context); }
    void frameCleanup(RenderContext& context) override { pass_->frameCleanup(context); }

  private:
    FeatureRenderer& owner_;
    FeaturePass* pass_ = nullptr;
};

void sortPassesByEvent(std::vector<FeaturePass*>& passes) {
    // Insertion sort: a pass moves left only past strictly greater events, so events 3, 1, 3
    // become 1, 3, 3 with the two 3s in queue order.
    for (std::size_t i = 1; i < passes.size(); ++i)
        for (std::size_t j = i; j > 0 && passes[j - 1]->renderPassEvent > passes[j]->renderPassEvent; --j)
            std::swap(passes[j - 1], passes[j]);
}

// volumes_ is declared before stack_ and so is initialised first; createStack relies on that
// order.
FeatureRenderer::FeatureRenderer(VolumeManager* volumes)
    : volumes_(volumes ? volumes : &VolumeManager::global()), stack_(volumes_->createStack()) {}

FeatureRenderer::~FeatureRenderer() {
    for (auto& f : features_)
        f->dispose();
}

void FeatureRenderer::removeFeature(RenderFeature& feature) {
    // Disposal comes first because the erase destroys the feature; the caller's reference dangles
    // afterwards.
    feature.dispose();
    std::erase_if(features_, [&](const auto& f) { return f.get() == &feature; });
}

void FeatureRenderer::recreateFeatures() {
    for (auto& f : features_)
        f->create();
}

void FeatureRenderer::enqueuePass(FeaturePass& pass) {
    queued_.push_back(&pass);
}

void FeatureRenderer::updateVolumes(const vec3& position) {
    volumes_->update(stack_, position);
}

FeatureRenderer::GraphProxy& FeatureRenderer::proxy(std::size_t index) {
    // The pool only grows. Holding proxies by pointer keeps their addresses fixed while it does,
    // which matters because the output list already points at earlier ones.
    while (proxies_.size() <= index)
        proxies_.push_back(std::make_unique<GraphProxy>(*this));
    return *proxies_[index];
}

void FeatureRenderer::collectPasses(const Camera&, CameraFrame& frame, std::vector<RenderPass*>& out) {
    collect(frame, out);
}

void FeatureRenderer::collect(CameraFrame& frame, std::vector<RenderPass*>& out) {
    queued_.clear();
    // Blended before the features are asked, so addRenderPasses can read this camera's settings
    // from the stack.
    updateVolumes(frame.position);
    for (auto& f : features_)
        if (f->isActive()) f->addRenderPasses(*this, frame);
    sortPassesByEvent(queued_);
    for (std::size_t i = 0; i < queued_.size(); ++i) {
        if (!useRenderGraph) {
            out.push_back(queued_[i]);
            continue;
        }
        GraphProxy& p = proxy(i);
        p.bind(*queued_[i]);
        out.push_back(&p);
    }
}

void FeatureRenderer::runPass(FeaturePass& pass, RenderContext& context) {
    if (!useRenderGraph) {
        pass.setup(context);
        pass.execute(context);
        return;
    }
    CameraFrame& f = context.frame();
    graph_.beginFrame();
    RenderGraphFrame frame{f, &context.globals()};
    // A target the camera lacks is not imported, and its handle in the frame keeps its default
    // value.
    if (f.colour) frame.activeColour = graph_.importTexture(f.colour);
    if (f.depthAttachment) frame.depth = graph_.importTexture(f.depthAttachment);
    if (f.depthTexture) frame.depthTexture = graph_.importTexture(f.depthTexture);
    if (f.normalsTexture) frame.normalsTexture = graph_.importTexture(f.normalsTexture);
    if (f.motionVectors) frame.motionVectors = graph_.importTexture(f.motionVectors);
    pass.recordRenderGraph(graph_, frame);
    ContextRendererListRecorder lists(context);
    graph_.execute(context.commands(), &lists);
}

}  // namespace engine
