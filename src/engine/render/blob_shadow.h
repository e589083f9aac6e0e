#pragma once

#include "engine/render/mesh_renderer.h"

#include <functional>

namespace engine {

/// The cheap shadow of the lowest quality level: a soft dark disc lying on the ground under its
/// object, turned with the object's heading and fading as the object rises. The renderer has no
/// physics, so the ground's height comes from `groundHeightAt` when set (the game answers it with
/// a ray), else from `groundHeight`.
class BlobShadow : public RendererComponent {
  public:
    vec2 size{2.0f, 4.0f};      // metres across (x) and along (z) the object
    float opacity = 0.6f;       // darkness at the centre on the ground, 0..1
    float fadeHeight = 3.0f;    // metres above the ground at which the disc has faded out
    float lift = 0.02f;         // metres above the ground, against depth fighting
    float groundHeight = 0.0f;  // world y in metres, when no callback is set
    /// World y of the ground under a world point.
    std::function<float(const vec3&)> groundHeightAt;

    void awake() override;
    Bounds worldBounds() const override;

    /// Where the disc lies this frame: object-to-world of a one-metre horizontal quad.
    mat4 quadMatrix() const;
    /// Opacity at the object's current height above the ground.
    float currentOpacity() const;
    const MeshPtr& mesh() const { return mesh_; }
    /// The disc's material with this frame's opacity; called by the renderer.
    const MaterialPtr& drawMaterial();

  private:
    float ground() const;
    MeshPtr mesh_;
};

}  // namespace engine
