#pragma once

#include "engine/gpu/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

#include <span>
#include <vector>

namespace engine {

/// Holds the mesh that a renderer on the same object draws.
class MeshFilter : public Component {
  public:
    MeshPtr mesh;
};

enum class ShadowCasting { Off, On, ShadowsOnly };

/// Base of everything the renderer culls and draws.
class Renderer;
class RendererComponent : public Component {
  public:
    /// One material per submesh; the last one repeats for extra submeshes.
    std::vector<MaterialPtr> materials;
    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;

    MaterialPtr material() const { return materials.empty() ? nullptr : materials.front(); }
    void setMaterial(MaterialPtr m) {
        if (materials.empty())
            materials.push_back(std::move(m));
        else
            materials.front() = std::move(m);
    }
    const MaterialPtr& materialFor(int submesh) const;

    /// Seen by at least one camera in the last frame it rendered.
    bool isVisible() const { return visibleCameras_ > 0; }
    /// World bounds, metres.
    virtual Bounds worldBounds() const = 0;

    // Renderer side: visibility bookkeeping that drives onBecameVisible / onBecameInvisible.
    void beginVisibilityFrame() { seenThisFrame_ = false; }
    void markSeen() { seenThisFrame_ = true; }
    /// Ends the frame's visibility; calls the object's components when it changed.
    void endVisibilityFrame();
    mat4 previousLocalToWorld{1.0f};  // for motion vectors
    bool hasPreviousMatrix = false;

  private:
    int visibleCameras_ = 0;
    bool seenThisFrame_ = false;
};

/// Draws its object's MeshFilter mesh.
class MeshRenderer : public RendererComponent {
  public:
    /// The mesh: this object's MeshFilter, or `meshOverride` when set.
    MeshPtr meshOverride;
    MeshPtr mesh() const;
    Bounds worldBounds() const override;
};

/// Many copies of one mesh in one instanced draw per submesh (scenery). Matrices are world-space
/// and relative to nothing: the object's own transform is not applied.
class InstancedMeshRenderer : public RendererComponent {
  public:
    MeshPtr mesh;
    std::vector<mat4> instances;
    /// Call after editing `instances` so the bounds refresh.
    void markChanged() { boundsDirty_ = true; }
    Bounds worldBounds() const override;
    /// World bounds of each instance, in the order of `instances`, for culling them one by one.
    std::span<const Bounds> instanceBounds() const;

  private:
    void refreshBounds() const;
    mutable Bounds bounds_;
    mutable std::vector<Bounds> instanceBounds_;
    mutable bool boundsDirty_ = true;
};

}  // namespace engine
