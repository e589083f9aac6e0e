/*
 * Walks the registered parameters to switch their overrides together or fold their hashes into
 * one.
 */
#include "engine/render/volume_component.h"

namespace engine {

void VolumeComponent::setAllOverrides(bool state) {
    for (VolumeParameter* p : parameters_)
        p->overrideState = state;
}

std::uint32_t VolumeComponent::hash() const {
    std::uint32_t h = 17;
    // Multiplying before adding makes parameter order count.
    for (const VolumeParameter* p : parameters_)
        h = h * 23 + p->hash();
    return h;
}

}  // namespace engine
