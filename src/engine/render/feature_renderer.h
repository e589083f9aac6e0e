#pragma once

#include "engine/render/feature_pass.h"
#include "engine/render/render_feature.h"
#include "engine/render/render_graph.h"
#include "engine/render/render_pass.h"
#include "engine/render/volume_stack.h"

#include <memory>
#include <vector>

namespace engine {

class VolumeManager;

/// The programmable side of a renderer asset: its feature list, the camera's settings-volume
/// stack and the choice between the immediate path and the render graph.
///
/// For every camera: blends the volumes for the camera's position, asks the active features in
/// list order for passes, and hands them to the renderer sorted by event (equal events keep the
/// order they were queued in). Under the render graph each queued pass is stood in for by a proxy
/// at the same event that records the pass into the graph and executes it there, so both paths
/// run at the same point of the frame.
class FeatureRenderer final : public CameraPassSource {
  public:
    /// Volumes come from `volumes` (the global manager when null).
    explicit FeatureRenderer(VolumeManager* volumes = nullptr);
    ~FeatureRenderer() override;
    FeatureRenderer(const FeatureRenderer&) = delete;
    FeatureRenderer& operator=(const FeatureRenderer&) = delete;

    /// Which path the passes take; a project setting.
    bool useRenderGraph = false;

    /// Adds a feature at the end of the list and creates it.
    template <typename T, typename... Args>
    T& addFeature(Args&&... args) {
        auto feature = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *feature;
        features_.push_back(std::move(feature));
        ref.create();
        return ref;
    }
    /// Disposes of a feature and removes it.
    void removeFeature(RenderFeature& feature);
    /// Creates every feature again (the asset changed).
    void recreateFeatures();
    const std::vector<std::unique_ptr<RenderFeature>>& features() const { return features_; }

    /// Queues a pass for the camera being collected (from a feature's addRenderPasses).
    void enqueuePass(FeaturePass& pass);
    /// The settings blended for the camera being drawn.
    VolumeStack& volumeStack() { return stack_; }
    /// Blends the volumes for a world position into the stack (collectPasses does it per camera).
    void updateVolumes(const vec3& position);

    /// Runs one pass through the path in force: set-up then execution, or record into the graph
    /// and execute it, into the context's command list.
    void runPass(FeaturePass& pass, RenderContext& context);
    RenderGraph& renderGraph() { return graph_; }

    void collectPasses(const Camera& camera, CameraFrame& frame, std::vector<RenderPass*>& out) override;
    /// collectPasses for a frame (the camera is the frame's).
    void collect(CameraFrame& frame, std::vector<RenderPass*>& out);
    /// The passes queued for the last camera, in the order they run.
    const std::vector<FeaturePass*>& queuedPasses() const { return queued_; }

  private:
    class GraphProxy;
    GraphProxy& proxy(std::size_t index);

    VolumeManager* volumes_;
    VolumeStack stack_;
    RenderGraph graph_;
    std::vector<std::unique_ptr<RenderFeature>> features_;
    std::vector<FeaturePass*> queued_;
    std::vector<std::unique_ptr<GraphProxy>> proxies_;
};

/// Sorts passes by event, keeping queue order for equal events, without allocating.
void sortPassesByEvent(std::vector<FeaturePass*>& passes);

}  // namespace engine
