#pragma once

#include <cstdint>
#include <limits>

namespace Korvath {

/// balance + amount, held inside the range of a saved int rather than wrapping round. Header
/// only, so the race's finish can credit prizes the way the garage charges prices.
inline int addCoins(int balance, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace Korvath
