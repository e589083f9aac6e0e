/*
 * Supplies what culling and drawing ask of a renderer: its material per submesh, its world bounds
 * and its change of visibility. Plain renderers compute their bounds on each call, while instanced
 * ones cache them until marked changed or until the instance count differs.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/scene/object.h"

namespace engine {

const MaterialPtr& RendererComponent::materialFor(int submesh) const {
    static const MaterialPtr none;
    if (materials.empty()) return none;
    // Clamped at both ends: with two materials, submesh 5 uses materials[1] and a negative index
    // uses materials[0].
    std::size_t i = std::min(static_cast<std::size_t>(std::max(submesh, 0)), materials.size() - 1);
    return materials[i];
}

void RendererComponent::endVisibilityFrame() {
    bool was = visibleCameras_ > 0;
    visibleCameras_ = seenThisFrame_ ? 1 : 0;
    // Only a change is reported; staying seen or staying unseen calls nobody.
    if (was == seenThisFrame_) return;
    // Copy first: a callback may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object().components())
        targets.emplace_back(c.get());
    for (auto& ref : targets) {
        // An earlier callback may have destroyed this component, in which case the reference
        // yields null.
        Component* c = ref.get();
        if (!c) continue;
        if (seenThisFrame_)
            c->onBecameVisible();
        else
            c->onBecameInvisible();
    }
}

MeshPtr MeshRenderer::mesh() const {
    if (meshOverride) return meshOverride;
    auto* filter = getComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
    MeshPtr m = mesh();
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!m) return {transform().position(), transform().position()};
    return m->bounds().transformed(transform().localToWorld());
}

Bounds InstancedMeshRenderer::worldBounds() const {
    refreshBounds();
    return bounds_;
}

std::span<const Bounds> InstancedMeshRenderer::instanceBounds() const {
    refreshBounds();
    return instanceBounds_;
}

void InstancedMeshRenderer::refreshBounds() const {
    // Replacing a matrix leaves the count as it was, so only markChanged reveals that edit.
    if (!boundsDirty_ && instanceBounds_.size() == instances.size()) return;
    boundsDirty_ = false;
    instanceBounds_.clear();
    if (!mesh || instances.empty()) {
        bounds_ = {};
        return;
    }
    instanceBounds_.reserve(instances.size());
    bounds_ = mesh->bounds().transformed(instances[0]);
    for (const mat4& m : instances) {
        Bounds b = mesh->bounds().transformed(m);
        bounds_.encapsulate(b.min);
        bounds_.encapsulate(b.max);
        instanceBounds_.push_back(b);
    }
}

}  // namespace engine
