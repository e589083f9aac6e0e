/*
 * Weighs a volume at a point and lists it with the global manager from enabling until disabling.
 */
#include "engine/render/volume.h"

#include "engine/render/volume_manager.h"
#include "engine/scene/transform.h"

namespace engine {

float Volume::weightAt(const vec3& point) const {
    float w = clamp01(weight);
    if (isGlobal || w <= 0.0f) return w;
    // Halfway through the fade, a weight of 0.5 gives 0.5 * 0.5 = 0.25.
    return w * volumeBlendFactor(volumeDistance(bounds, transform().localToWorld(), point), blendDistance);
}

void Volume::onEnable() {
    VolumeManager::global().add(*this);
}

void Volume::onDisable() {
    VolumeManager::global().remove(*this);
}

}  // namespace engine
