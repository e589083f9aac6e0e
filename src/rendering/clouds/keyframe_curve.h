#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Korvath {

/// A designer curve over 0..1: keys of (time, value) joined by cubic Hermite segments. Tangents
/// are per key (zero by default, which gives smooth shoulders at every key).
class KeyframeCurve {
  public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
        bool operator==(const Key&) const = default;
    };

    KeyframeCurve() = default;
    KeyframeCurve(std::initializer_list<Key> keys) : keys_(keys) {}

    /// The value at a time; before the first key the first value, after the last the last.
    float evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }
    std::size_t length() const { return keys_.size(); }
    bool operator==(const KeyframeCurve&) const = default;

  private:
    std::vector<Key> keys_;
};

/// Hash for the settings volumes (found by argument lookup).
std::uint32_t volumeValueHash(const KeyframeCurve& curve);

}  // namespace Korvath
