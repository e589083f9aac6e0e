/*
 * Turns enabled volumes that have a profile, a matching layer and a positive weight into samples
 * for the stack to blend.
 */
#include "engine/render/volume_manager.h"

#include "engine/render/volume.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

VolumeManager& VolumeManager::global() {
    static VolumeManager manager;
    return manager;
}

VolumeStack VolumeManager::createStack() const {
    VolumeStack stack;
    for (const auto& p : prototypes_)
        stack.add(*p);
    return stack;
}

void VolumeManager::add(Volume& volume) {
    // A volume listed twice would be sampled twice in one update.
    if (std::find(volumes_.begin(), volumes_.end(), &volume) == volumes_.end()) volumes_.push_back(&volume);
}

void VolumeManager::remove(Volume& volume) {
    std::erase(volumes_, &volume);
}

void VolumeManager::update(VolumeStack& stack, const vec3& position, std::uint32_t layerMask) {
    for (const auto& p : prototypes_)
        stack.add(*p);

    samples_.clear();
    for (const Volume* v : volumes_) {
        // Masking with 31 keeps the shift in range, so layer 33 tests bit 1.
        if (!v->profile || !(layerMask & (1u << (v->object().layer() & 31)))) continue;
        float w = v->weightAt(position);
        // The sample borrows the profile, which the volume's shared_ptr keeps alive.
        if (w > 0.0f) samples_.push_back({v->profile.get(), w, v->priority});
    }
    stack.update(samples_);
}

}  // namespace engine
