#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// An interned shader name: a property ("_BaseColor"), a keyword ("FOG_LINEAR") or a profiling
/// label. Resolve once (a static or a member) and compare as integers. Main thread only.
class PropertyId {
  public:
    PropertyId() = default;
    explicit PropertyId(std::string_view name);
    static PropertyId of(std::string_view name) { return PropertyId(name); }

    const std::string& name() const;
    std::int32_t value() const { return value_; }
    bool valid() const { return value_ >= 0; }
    bool operator==(const PropertyId&) const = default;
    auto operator<=>(const PropertyId&) const = default;

  private:
    std::int32_t value_ = -1;
};

}  // namespace engine

template <>
struct std::hash<engine::PropertyId> {
    std::size_t operator()(const engine::PropertyId& id) const noexcept {
        return std::hash<std::int32_t>()(id.value());
    }
};
