#pragma once

// Elementary functions without branches or library calls, so that a loop over them runs on whole vectors.
// NaN passes through all of them unless the comment says otherwise.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>

namespace KIVO::voice {

/// Where the bounds cross, `high` wins for an x above it.
inline double clamp(double x, double low, double high) {
    const double raised = x < low ? low : x;  // two choices side by side, each a compare and a blend
    return x > high ? high : raised;
}

inline double finiteOr(double x, double fallback) {
    return std::abs(x) <= std::numeric_limits<double>::max() ? x : fallback;
}

/// Lets state that bad input has spoilt start again from 0.
template <typename... Doubles>
void resetIfNotFinite(Doubles&... states) {
    ((states = finiteOr(states, 0)), ...);
}

/// a / b, or 0 when b is 0.
inline double safeDivide(double a, double b) {
    return b == 0 ? 0 : a / b;
}

/// What lies behind the point, with the sign of x.
inline double fraction(double x) {
    return x - std::trunc(x);
}

/// The nearest whole number, halves away from zero.
inline double nearestWhole(double x) {
    constexpr double kJustBelowHalf = 0.49999999999999994;
    return std::trunc(x + std::copysign(kJustBelowHalf, x));
}

/// The remainder of x by |y| with the sign of x; 0 when y is 0.
inline double safemod(double x, double y) {
    const double m = std::abs(y);
    const double near = std::abs(x) < m ? x : x - std::copysign(m, x);
    return std::abs(x) < 2 * m ? near : fraction(safeDivide(x, m)) * m;
}

/// c[0] + c[1] x + c[2] x² + ...; the even and the odd terms are two chains that run side by side.
template <size_t N>
double polynomial(double x, const std::array<double, N>& c) {
    std::array<double, 2> chains{};
#pragma GCC unroll 16
    for (size_t k = 1; k <= N; ++k) {
        double& chain = chains[(N - k) % 2];
        chain = k <= 2 ? c[N - k] : chain * (x * x) + c[N - k];
    }
    return chains[1] * x + chains[0];
}

/// e^x to the last two bits; 0 below -708.7 and infinite above 709.4.
inline double exponential(double x) {
    constexpr double kRounder = 0x1.8p52 + 1023;  // a sum with it ends in the biased exponent of 2^n
    constexpr double kLn2High = 0x1.62e42feep-1, kLn2Low = 0x1.a39ef35793c76p-33;
    constexpr std::array<double, 12> kSeries = {
        1.,        1. / 2,     1. / 6,       1. / 24,        1. / 120,        1. / 720,
        1. / 5040, 1. / 40320, 1. / 362'880, 1. / 3'628'800, 1. / 39'916'800, 1. / 479'001'600};
    x = clamp(x, -709, 710);
    const double rounded = x * std::numbers::log2e + kRounder;
    const double n = rounded - kRounder;
    const double rest = (x - n * kLn2High) - n * kLn2Low;
    const auto twoToTheN = std::bit_cast<double>(std::bit_cast<std::uint64_t>(rounded) << 52);
    return (1 + rest * polynomial(rest, kSeries)) * twoToTheN;
}

/// ln x to ten digits, for a positive and finite x only.
inline double logarithm(double x) {
    constexpr auto kOne = std::bit_cast<std::uint64_t>(1.0);
    constexpr auto kRootHalf = std::bit_cast<std::uint64_t>(std::numbers::sqrt2 / 2);
    constexpr std::array<double, 6> kSeries = {2., 2. / 3, 2. / 5, 2. / 7, 2. / 9, 2. / 11};
    // x = m × 2^n with m between √½ and √2.
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t biased = (bits + (kOne - kRootHalf)) >> 52;
    const double n = std::bit_cast<double>(std::bit_cast<std::uint64_t>(0x1p52) | biased) - (0x1p52 + 1023);
    const auto m = std::bit_cast<double>(bits - (biased << 52) + kOne);
    const double s = (m - 1) / (m + 1);
    return n * std::numbers::ln2 + s * polynomial(s * s, kSeries);
}

/// tan x to thirteen digits for |x| up to 0.45 π: nine levels of its continued fraction.
inline double tangent(double x) {
    constexpr std::array<double, 5> kAbove = {34'459'425, -4'729'725, 135'135, -990, 1};
    constexpr std::array<double, 5> kBelow = {34'459'425, -16'216'200, 945'945, -13'860, 45};
    return x * polynomial(x * x, kAbove) / polynomial(x * x, kBelow);
}

}  // namespace KIVO::voice
