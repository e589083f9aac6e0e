#pragma once

#include "engine/core/maths.h"
#include "engine/render/volume_stack.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Volume;

/// Knows every settings type and every enabled volume, and blends them into a camera's stack.
class VolumeManager {
  public:
    /// The one the scene's volumes register with.
    static VolumeManager& global();

    /// Makes T part of every stack from its first update. Idempotent.
    template <typename T>
    void registerType() {
        for (const auto& p : prototypes_)
            if (p->type() == typeid(T)) return;
        prototypes_.push_back(std::make_unique<T>());
    }
    std::size_t typeCount() const { return prototypes_.size(); }

    /// A stack holding every registered type. Updates add types registered later.
    VolumeStack createStack() const;

    void add(Volume& volume);
    void remove(Volume& volume);
    std::size_t volumeCount() const { return volumes_.size(); }

    /// Blends the enabled volumes on the layers in layerMask (bit per object layer) as seen from a
    /// world position into the stack.
    void update(VolumeStack& stack, const vec3& position, std::uint32_t layerMask = ~0u);

  private:
    std::vector<std::unique_ptr<VolumeComponent>> prototypes_;
    std::vector<Volume*> volumes_;       // enabled volumes, in the order they were enabled
    std::vector<VolumeSample> samples_;  // reused every update
};

}  // namespace engine
