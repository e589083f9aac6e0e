#pragma once

#include "engine/core/colour.h"
#include "engine/core/maths.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>

namespace engine {

class VolumeComponent;

/// Hash of a parameter value, stable within a process. Used by passes that redo costly work only
/// when the settings that feed it change.
inline std::uint32_t volumeValueHash(float v) {
    return std::bit_cast<std::uint32_t>(v == 0.0f ? 0.0f : v);  // +0 and -0 hash alike
}
inline std::uint32_t volumeValueHash(bool v) {
    return v ? 1u : 0u;
}
inline std::uint32_t volumeValueHash(int v) {
    return static_cast<std::uint32_t>(v);
}
template <typename E>
requires std::is_enum_v<E> std::uint32_t volumeValueHash(E v) {
    return static_cast<std::uint32_t>(static_cast<std::underlying_type_t<E>>(v));
}
template <int N>
std::uint32_t volumeValueHash(const glm::vec<N, float>& v) {
    std::uint32_t h = 17;
    for (int i = 0; i < N; ++i)
        h = h * 23 + volumeValueHash(v[i]);
    return h;
}
inline std::uint32_t volumeValueHash(const Colour& c) {
    return volumeValueHash(c.vec());
}
template <typename T>
requires(!std::is_enum_v<T> && !std::is_arithmetic_v<T> &&
         requires(const T& t) { std::hash<T>{}(t); }) std::uint32_t volumeValueHash(const T& v) {
    return static_cast<std::uint32_t>(std::hash<T>{}(v));
}

/// One setting of a volume component: a value and whether a volume overrides it. The stack's copy
/// also records whether any volume overrode it this frame.
///
/// A parameter registers itself with the component that holds it, so declaration order is the order
/// of `VolumeComponent::parameters()`. Parameters live inside their component and are never copied.
class VolumeParameter {
  public:
    bool overrideState = false;

    VolumeParameter(const VolumeParameter&) = delete;
    VolumeParameter& operator=(const VolumeParameter&) = delete;
    virtual ~VolumeParameter() = default;

    /// Moves this value toward `to`'s by t in 0..1. Switched parameters take `to`'s value whenever
    /// t > 0; interpolated ones blend linearly. `to` is of the same parameter type.
    virtual void blendToward(const VolumeParameter& to, float t) = 0;
    /// Copies the value only (not the override state) from a parameter of the same type.
    virtual void copyValue(const VolumeParameter& from) = 0;
    /// Hash of the override state and the value.
    virtual std::uint32_t hash() const = 0;

  protected:
    VolumeParameter(VolumeComponent& owner, bool overrides);
};

/// A parameter of any copyable value type, either interpolated or switched.
template <typename T, bool Interpolated>
class VolumeParameterOf : public VolumeParameter {
  public:
    using ValueType = T;
    T value;

    VolumeParameterOf(VolumeComponent& owner, T initial, bool overrides = false)
        : VolumeParameter(owner, overrides), value(std::move(initial)) {}

    /// Sets the value and switches the override on, as a designer ticking the box does.
    void overrideWith(T v) {
        overrideState = true;
        set(std::move(v));
    }
    virtual void set(T v) { value = std::move(v); }

    void blendToward(const VolumeParameter& to, float t) override {
        const T& target = static_cast<const VolumeParameterOf&>(to).value;
        if constexpr (Interpolated) {
            set(interpolate(value, target, t));
        } else if (t > 0.0f) {
            set(target);
        }
    }
    void copyValue(const VolumeParameter& from) override {
        value = static_cast<const VolumeParameterOf&>(from).value;
    }
    std::uint32_t hash() const override {
        return (17u * 23u + (overrideState ? 1u : 0u)) * 23u + volumeValueHash(value);
    }

  private:
    static T interpolate(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, int>) {
            return static_cast<int>(std::lround(lerpUnclamped(float(a), float(b), t)));
        } else if constexpr (std::is_same_v<T, Colour>) {
            return lerp(a, b, t);
        } else {
            return a + (b - a) * t;
        }
    }
};

using FloatParameter = VolumeParameterOf<float, true>;
/// An integer that blends (rounded to the nearest whole number).
using IntParameter = VolumeParameterOf<int, true>;
/// An integer that switches to the overriding volume's value rather than blending: for indices and
/// modes where an in-between value means nothing.
using SwitchedIntParameter = VolumeParameterOf<int, false>;
using BoolParameter = VolumeParameterOf<bool, false>;
using ColourParameter = VolumeParameterOf<Colour, true>;
using Vector2Parameter = VolumeParameterOf<vec2, true>;
using Vector3Parameter = VolumeParameterOf<vec3, true>;
using Vector4Parameter = VolumeParameterOf<vec4, true>;
template <typename E>
requires std::is_enum_v<E>
using EnumParameter = VolumeParameterOf<E, false>;
/// A reference to an asset (texture, material...): switched. T is the engine's handle to the asset.
template <typename T>
using ObjectParameter = VolumeParameterOf<T, false>;

/// A float kept within [min, max]; blending and setting both clamp.
class ClampedFloatParameter : public FloatParameter {
  public:
    const float min;
    const float max;

    ClampedFloatParameter(VolumeComponent& owner, float initial, float minimum,
                          float maximum = std::numeric_limits<float>::infinity(), bool overrides = false)
        : FloatParameter(owner, std::clamp(initial, minimum, maximum), overrides),
          min(minimum),
          max(maximum) {}
    void set(float v) override { value = std::clamp(v, min, max); }
};

/// An integer kept within [min, max]; blends rounded.
class ClampedIntParameter : public IntParameter {
  public:
    const int min;
    const int max;

    ClampedIntParameter(VolumeComponent& owner, int initial, int minimum, int maximum, bool overrides = false)
        : IntParameter(owner, std::clamp(initial, minimum, maximum), overrides), min(minimum), max(maximum) {}
    void set(int v) override { value = std::clamp(v, min, max); }
};

}  // namespace engine
