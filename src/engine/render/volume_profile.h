#pragma once

#include "engine/render/volume_component.h"

#include <memory>
#include <vector>

namespace engine {

/// The settings a volume applies: at most one component of each type. Shared between volumes.
class VolumeProfile {
  public:
    /// Adds a component of type T, or returns the one already there. With overrideAll every
    /// parameter starts overridden.
    template <typename T>
    T& add(bool overrideAll = false) {
        if (T* existing = get<T>()) return *existing;
        auto component = std::make_unique<T>();
        if (overrideAll) component->setAllOverrides(true);
        T& ref = *component;
        components_.push_back(std::move(component));
        return ref;
    }
    template <typename T>
    T* get() const {
        for (const auto& c : components_)
            if (c->type() == typeid(T)) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <typename T>
    void remove() {
        std::erase_if(components_, [](const auto& c) { return c->type() == typeid(T); });
    }
    const std::vector<std::unique_ptr<VolumeComponent>>& components() const { return components_; }

  private:
    std::vector<std::unique_ptr<VolumeComponent>> components_;
};

}  // namespace engine
