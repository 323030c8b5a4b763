#pragma once

#include <array>
#include <bit>
#include <cstddef>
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

/// The step of a xoshiro256 state.
constexpr void xoshiro_step(XoshiroState& state) {
    const std::uint64_t shifted = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= shifted;
    state[3] = std::rotl(state[3], 45);
}

/// The step is linear over GF(2), so n steps are the polynomial x^n, taken modulo the step's minimal
/// polynomial, applied to the state. Polynomials are bit arrays, bit k the factor of x^k.
namespace xoshiro_jumps {

using Residue = std::array<std::uint64_t, 4>;  ///< below degree 256
using Wide = std::array<std::uint64_t, 5>;     ///< up to degree 319

template <size_t N>
constexpr bool bitOf(const std::array<std::uint64_t, N>& words, size_t k) {
    return ((words[k / 64] >> (k % 64)) & 1) != 0;
}

template <size_t N>
constexpr std::array<std::uint64_t, N> shiftedUp(const std::array<std::uint64_t, N>& words, size_t by) {
    std::array<std::uint64_t, N> shifted{};
    const size_t whole = by / 64, rest = by % 64;
    for (size_t i = whole; i < N; ++i) {
        shifted[i] = words[i - whole] << rest;
        if (rest != 0 && i > whole) shifted[i] |= words[i - whole - 1] >> (64 - rest);
    }
    return shifted;
}

template <size_t N>
constexpr void addTo(std::array<std::uint64_t, N>& sum, const std::array<std::uint64_t, N>& term) {
    for (size_t i = 0; i < N; ++i) sum[i] ^= term[i];
}

/// The step's minimal polynomial less its x^256, by Berlekamp and Massey from 512 bits of one state bit.
/// Its degree is 256 because the generator has the longest period that 256 bits allow.
constexpr Residue minimalPolynomial() {
    XoshiroState state{};
    xoshiro_reset(1, state);
    Wide window{}, connection{1}, before{1};  // window bit i: the sequence i steps back
    size_t length = 0, since = 1;
    for (size_t n = 0; n < 512; ++n) {
        window = shiftedUp(window, 1);
        window[0] |= state[0] & 1;
        xoshiro_step(state);
        int discrepancy = 0;
        for (size_t i = 0; i < window.size(); ++i)
            discrepancy ^= std::popcount(window[i] & connection[i]) & 1;
        if (discrepancy == 0) {
            ++since;
            continue;
        }
        const Wide last = connection;
        addTo(connection, shiftedUp(before, since));
        if (2 * length <= n) {
            length = n + 1 - length;
            before = last;
            since = 1;
        } else {
            ++since;
        }
    }
    // The minimal polynomial is the connection polynomial backwards.
    Residue p{};
    for (size_t k = 0; k < 256; ++k) {
        if (bitOf(connection, 256 - k)) p[k / 64] |= std::uint64_t{1} << (k % 64);
    }
    return p;
}

/// a × b modulo the minimal polynomial, whose lower terms are `p`.
constexpr Residue product(const Residue& a, const Residue& b, const Residue& p) {
    Residue result{};
    for (size_t k = 256; k-- > 0;) {
        const bool carry = bitOf(result, 255);
        result = shiftedUp(result, 1);
        if (carry) addTo(result, p);
        if (bitOf(b, k)) addTo(result, a);
    }
    return result;
}

/// Entry k is x^(2^k): 2^k steps.
constexpr std::array<Residue, 64> powersOfTwoSteps() {
    const Residue p = minimalPolynomial();
    std::array<Residue, 64> powers{};
    powers[0] = {2};
    for (size_t k = 1; k < powers.size(); ++k) powers[k] = product(powers[k - 1], powers[k - 1], p);
    return powers;
}

/// Held once for the process. It is worked out when the library loads, if the compiler has not already.
inline const std::array<Residue, 64> kPowersOfTwoSteps = powersOfTwoSteps();

}  // namespace xoshiro_jumps

/// A xoshiro256+ generator. It is four words, so a loop may work on a local copy and store it back.
class Xoshiro256 {
public:
    constexpr Xoshiro256() { seed(0); }
    constexpr explicit Xoshiro256(double value) { seed(value); }

    constexpr void seed(double value) { xoshiro_reset(value, state_); }

    /// One step: 64 random bits.
    constexpr std::uint64_t next() {
        const std::uint64_t result = state_[0] + state_[3];
        xoshiro_step(state_);
        return result;
    }

    /// One step: uniform in [-1, 1).
    constexpr double draw() {
        return static_cast<double>(static_cast<std::int64_t>(next() >> 11)) * 0x1p-52 - 1;
    }

    /// Moves on as `steps` calls of `next` would. From 1024 steps on, at the cost of about 512 of them for
    /// each power of two from 256 up in `steps`.
    void skip(std::uint64_t steps) {
        constexpr std::uint64_t kJumpFrom = 1024;  // below it, stepping costs less than jumping
        const std::uint64_t stepped = steps < kJumpFrom ? steps : steps % 256;
        XoshiroState state = state_;  // a local copy stays in registers
        for (std::uint64_t i = 0; i < stepped; ++i) xoshiro_step(state);
        state_ = state;
        steps -= stepped;
        for (size_t k = 8; k < 64; ++k) {
            if (((steps >> k) & 1) != 0) apply(xoshiro_jumps::kPowersOfTwoSteps[k]);
        }
    }

private:
    /// The state s becomes q(s): the sum of the states k steps on from s for which q has x^k.
    void apply(const xoshiro_jumps::Residue& q) {
        XoshiroState sum{};
        for (size_t k = 0; k < 256; ++k) {
            const std::uint64_t mask = 0 - static_cast<std::uint64_t>(xoshiro_jumps::bitOf(q, k));
            for (size_t w = 0; w < sum.size(); ++w) sum[w] ^= state_[w] & mask;
            xoshiro_step(state_);
        }
        state_ = sum;
    }

    XoshiroState state_{};
};

}  // namespace KIVO
