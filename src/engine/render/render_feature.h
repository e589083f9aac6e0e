#pragma once

#include <string>

namespace engine {

class FeatureRenderer;
struct CameraFrame;

/// Something a renderer asset carries that adds passes to cameras (sky, clouds, reflections,
/// post effects). The feature renderer creates it when added (and again when asked), asks it for
/// passes for every camera while it is active, and disposes of it when removed or destroyed.
class RenderFeature {
  public:
    explicit RenderFeature(std::string featureName = {}) : name(std::move(featureName)) {}
    virtual ~RenderFeature() = default;
    RenderFeature(const RenderFeature&) = delete;
    RenderFeature& operator=(const RenderFeature&) = delete;

    std::string name;

    /// The enabled flag of this feature in its renderer asset. Switched off, it is still created
    /// but not asked for passes.
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }

    /// Builds materials and passes. May run again during the feature's life.
    virtual void create() = 0;
    /// Queues this feature's passes for one camera with `renderer.enqueuePass`.
    virtual void addRenderPasses(FeatureRenderer& renderer, CameraFrame& frame) = 0;
    /// Releases passes' targets and the feature's materials.
    virtual void dispose() {}

  private:
    bool active_ = true;
};

}  // namespace engine
