#pragma once

#include "engine/render/volume_parameter.h"

#include <memory>
#include <span>
#include <typeindex>
#include <vector>

namespace engine {

/// A group of settings that volumes blend per camera (an effect's settings, the sky's...). Derive
/// through `VolumeComponentOf<Derived>` and declare the parameters as public members, each built with
/// `*this` as owner:
///
///     class Bloom : public VolumeComponentOf<Bloom> {
///       public:
///         ClampedFloatParameter intensity{*this, 0.0f, 0.0f};
///     };
///
/// Not copyable: the parameter list points into the object.
class VolumeComponent {
  public:
    /// A profile's component takes part in blending only while active; the stack's copy keeps the
    /// default's flag.
    bool active = true;

    VolumeComponent() = default;
    VolumeComponent(const VolumeComponent&) = delete;
    VolumeComponent& operator=(const VolumeComponent&) = delete;
    virtual ~VolumeComponent() = default;

    /// Whether the effect should run; components with an on switch among their parameters refine it.
    virtual bool isActive() const { return active; }
    /// Parameters in declaration order.
    std::span<VolumeParameter* const> parameters() const { return parameters_; }
    void setAllOverrides(bool state);
    /// Hash of every parameter's override state and value, in declaration order.
    std::uint32_t hash() const;

    virtual std::unique_ptr<VolumeComponent> createDefault() const = 0;
    virtual std::type_index type() const = 0;

  private:
    friend class VolumeParameter;
    std::vector<VolumeParameter*> parameters_;
};

template <typename Derived>
class VolumeComponentOf : public VolumeComponent {
  public:
    std::unique_ptr<VolumeComponent> createDefault() const override { return std::make_unique<Derived>(); }
    std::type_index type() const override { return typeid(Derived); }
};

inline VolumeParameter::VolumeParameter(VolumeComponent& owner, bool overrides) : overrideState(overrides) {
    owner.parameters_.push_back(this);
}

}  // namespace engine
