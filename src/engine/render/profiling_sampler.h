#pragma once

#include "engine/gpu/command_list.h"
#include "engine/gpu/property_id.h"

#include <string>
#include <string_view>

namespace engine {

/// A named profiling marker, interned once; open it on a command list with `ProfilingScope`.
class ProfilingSampler {
  public:
    ProfilingSampler() = default;
    explicit ProfilingSampler(std::string_view name) : name_(name), id_(name) {}

    const std::string& name() const { return name_; }
    PropertyId id() const { return id_; }

  private:
    std::string name_;
    PropertyId id_;
};

inline ProfilingScope profilingScope(CommandList& list, const ProfilingSampler& sampler) {
    return ProfilingScope(list, sampler.id());
}

}  // namespace engine
