#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace plain {

constexpr double kPi = std::numbers::pi;

/// Times the frequency of a note: 1 at note 0. The two constants are not exact inverses.
constexpr double kRatioPerHertz = 0.12231220546128;
constexpr double kHertzAtNoteZero = 8.1757989419672;

inline double noteToHertz(double note) {
    return 440 * std::exp((note - 69) * 0.057762265);
}

inline double noteToRatio(double note) {
    return kRatioPerHertz * noteToHertz(note);
}

/// NaN passes, and `high` wins where the bounds cross.
inline double limit(double x, double low, double high) {
    if (x > high) return high;
    return x < low ? low : x;
}

inline double divideOrZero(double a, double b) {
    return b == 0 ? 0 : a / b;
}

inline double powerOrZero(double x, double y) {
    const double result = std::pow(x, y);
    return std::abs(result) < 0x1p1023 ? result : 0;
}

/// Keeps the sign of x.
inline double fraction(double x) {
    return x - std::trunc(x);
}

/// From 1 at weight 0 to `source` at weight 1.
inline double fadeTo(double source, double weight) {
    return source * weight + (1 - weight);
}

/// The parabolic sine of the grain windows, in single precision throughout.
inline double fastSine(float x) {
    const auto constant = [](std::uint32_t bits) { return std::bit_cast<float>(bits); };
    const float turns = std::trunc(x * constant(0x3E22F983));
    const float y = (turns + (x < 0 ? -0.5F : 0.5F)) * constant(0x40C90FDB) - x;
    const float p = constant(0x3FA2F983) * y - (constant(0x3ECF817B) * y) * std::abs(y);
    return (std::copysign(constant(0x3E64706C), y) * p + constant(0x3F46BD94)) * p;
}

/// xoshiro256+.
class Random {
public:
    explicit Random(double seed) {
        auto z = static_cast<std::uint64_t>(seed * 1e6);
        for (std::uint64_t& word : s_) word = z = mix(z);
    }

    /// Uniform in [-1, 1).
    double draw() {
        const std::uint64_t sum = s_[0] + s_[3];
        const std::uint64_t shifted = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= shifted;
        s_[3] = std::rotl(s_[3], 45);
        return static_cast<double>(sum >> 11) * 0x1p-52 - 1;
    }

private:
    static std::uint64_t mix(std::uint64_t z) {
        z += 0x9e3779b97f4a7c15;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }

    std::array<std::uint64_t, 4> s_{};
};

}  // namespace plain
