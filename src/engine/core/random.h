#pragma once

#include <cstdint>

namespace engine {

/// Seeded pseudo-random numbers (xoshiro128**). The game draws from one injected instance, so the
/// same seed gives the same race.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint32_t next();
    /// Uniform float in [min, max].
    float range(float min, float max);
    /// Uniform integer in [0, n); 0 when n <= 0.
    int below(int n);
    /// Uniform integer in [min, max).
    int range(int min, int max) { return min + below(max - min); }
    float value() { return range(0.0f, 1.0f); }

  private:
    std::uint32_t s_[4];
};

}  // namespace engine
