#pragma once

#include <concepts>
#include <limits>

namespace KIVO {

/// Truncates toward zero, for any value: NaN gives 0, and what does not fit gives the nearer limit.
/// A plain cast is undefined for those.
template <std::integral Integer>
constexpr Integer truncateTo(double value) {
    constexpr Integer kLowest = std::numeric_limits<Integer>::min();
    constexpr Integer kHighest = std::numeric_limits<Integer>::max();
    if (value >= static_cast<double>(kHighest)) return kHighest;
    if (value > static_cast<double>(kLowest)) return static_cast<Integer>(value);
    return value <= static_cast<double>(kLowest) ? kLowest : 0;
}

}  // namespace KIVO
