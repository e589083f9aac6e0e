/*
 * Keeps a blended and a default instance of each settings type in a vector, with a map from type
 * to position. An update sorts the samples, copies the defaults back over the blended values in
 * place, then folds in each profile's active components, so a later sample blends over the result
 * of the earlier ones. Parameters are paired by position, so two instances of one type must list
 * theirs in the same order.
 */
#include "engine/render/volume_stack.h"

#include "engine/render/volume_profile.h"

namespace engine {

VolumeStack::Entry& VolumeStack::insert(std::type_index type, std::unique_ptr<VolumeComponent> blended,
                                        std::unique_ptr<VolumeComponent> defaults) {
    entries_.push_back(Entry{std::move(blended), std::move(defaults)});
    // Taken after the push, so the first type gets 1 - 1 = 0. Positions stay valid because entries
    // are never erased.
    index_.emplace(type, entries_.size() - 1);
    return entries_.back();
}

void VolumeStack::add(const VolumeComponent& prototype) {
    entry(prototype.type(), [&] { return prototype.createDefault(); });
}

void VolumeStack::reset() {
    for (auto& e : entries_) {
        auto to = e.blended->parameters();
        auto from = e.defaults->parameters();
        for (std::size_t i = 0; i < to.size(); ++i) {
            to[i]->copyValue(*from[i]);
            to[i]->overrideState = false;
        }
        e.blended->active = e.defaults->active;
    }
}

void VolumeStack::update(std::span<VolumeSample> samples) {
    // Insertion sort: stable, allocation-free, and volume counts are small.
    for (std::size_t i = 1; i < samples.size(); ++i)
        for (std::size_t j = i; j > 0 && samples[j - 1].priority > samples[j].priority; --j)
            std::swap(samples[j - 1], samples[j]);

    reset();
    for (const VolumeSample& s : samples) {
        float weight = clamp01(s.weight);
        // A weight of 1.5 counts as 1; a sample at zero or below is dropped whole, so it marks no
        // override.
        if (!s.profile || weight <= 0.0f) continue;
        for (const auto& component : s.profile->components())
            if (component->active) applyComponent(*component, weight);
    }
}

void VolumeStack::applyComponent(const VolumeComponent& source, float weight) {
    Entry& e = entry(source.type(), [&] { return source.createDefault(); });
    auto to = e.blended->parameters();
    auto from = source.parameters();
    for (std::size_t i = 0; i < to.size(); ++i) {
        // Left alone, the parameter keeps what lower priorities or the defaults gave it.
        if (!from[i]->overrideState) continue;
        to[i]->overrideState = true;
        to[i]->blendToward(*from[i], weight);
    }
}

}  // namespace engine
