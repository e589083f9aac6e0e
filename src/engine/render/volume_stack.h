#pragma once

#include "engine/render/volume_component.h"

#include <memory>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class VolumeProfile;

/// One volume's say for the camera being drawn: its profile, its weight there (already scaled by the
/// blend distance, 0..1) and its priority.
struct VolumeSample {
    const VolumeProfile* profile = nullptr;
    float weight = 1.0f;
    float priority = 0.0f;
};

/// One blended instance of every settings type for the camera being drawn. Each update starts from
/// the defaults and lays the volumes over them from lowest to highest priority (equal priorities in
/// the order given), each blended by its weight: an overridden parameter moves toward the volume's
/// value by that weight and is marked overridden in the stack.
class VolumeStack {
  public:
    /// The blended component of type T. A type first asked for here joins the stack with its
    /// defaults; register it with the volume manager so it blends from the first frame.
    template <typename T>
    T& get() {
        return static_cast<T&>(*entry(typeid(T), [] { return std::make_unique<T>(); }).blended);
    }
    /// Makes room for a type so that it takes part in blending (one allocation per type, ever).
    void add(const VolumeComponent& prototype);

    /// Resets to defaults, then blends the samples. Sorts `samples` in place by priority.
    void update(std::span<VolumeSample> samples);
    /// Every component back to its defaults, no override marked.
    void reset();
    std::size_t typeCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::unique_ptr<VolumeComponent> blended;
        std::unique_ptr<VolumeComponent> defaults;
    };
    template <typename Make>
    Entry& entry(std::type_index type, Make make) {
        auto it = index_.find(type);
        if (it != index_.end()) return entries_[it->second];
        return insert(type, make(), make());
    }
    Entry& insert(std::type_index type, std::unique_ptr<VolumeComponent> blended,
                  std::unique_ptr<VolumeComponent> defaults);
    void applyComponent(const VolumeComponent& source, float weight);

    std::unordered_map<std::type_index, std::size_t> index_;
    std::vector<Entry> entries_;  // entries move as this grows; the components they own do not
};

}  // namespace engine
