/*
 * Seeded generator: reseed spreads 64 bits over four words of state, next steps them, and range
 * and below scale the result. Each scaled number costs one draw, except that below takes none when
 * n <= 0, so call order shapes the sequence.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::reseed(std::uint64_t seed) {
    const std::uint64_t a = splitmix(seed);
    const std::uint64_t b = splitmix(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    // The state must not be all zero, or next would return 0 forever.
    s_[3] = static_cast<std::uint32_t>(b >> 32) | 1u;
}

std::uint32_t Random::next() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::range(float min, float max) {
    const float unit = static_cast<float>(next() >> 8) * (1.0f / 16777215.0f);  // [0, 1]
    return min + (max - min) * unit;
}

int Random::below(int n) {
    if (n <= 0) return 0;
    // Keeps the high half of the product, which is below n: a draw of 0x80000000 with n = 6 gives
    // 3.
    return static_cast<int>((static_cast<std::uint64_t>(next()) * static_cast<std::uint64_t>(n)) >> 32);
}

}  // namespace engine
