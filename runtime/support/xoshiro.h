#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "support/truncate.h"

namespace KIVO {

using XoshiroState = std::array<std::uint64_t, 4>;

/// Seeds a state; equal seeds give equal states. Each word is mixed from the word before it, not from a
/// counter as in the usual SplitMix64 sequence.
constexpr void xoshiro_reset(double seed, XoshiroState& state) {
    auto z = truncateTo<std::uint64_t>(seed * 1e6);
    for (std::uint64_t& word : state) {
        z += 0x9e3779b97f4a7c15;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        z ^= z >> 31;
        word = z;
    }
}

/// A xoshiro256+ generator. It is four words, so a loop may work on a local copy and store it back.
class Xoshiro256 {
public:
    constexpr Xoshiro256() { seed(0); }
    constexpr explicit Xoshiro256(double value) { seed(value); }

    constexpr void seed(double value) { xoshiro_reset(value, state_); }

    /// One step: 64 random bits.
    constexpr std::uint64_t next() {
        const std::uint64_t result = state_[0] + state_[3];
        const std::uint64_t shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = std::rotl(state_[3], 45);
        return result;
    }

    /// One step: uniform in [-1, 1).
    constexpr double draw() {
        return static_cast<double>(static_cast<std::int64_t>(next() >> 11)) * 0x1p-52 - 1;
    }

private:
    XoshiroState state_{};
};

}  // namespace KIVO
