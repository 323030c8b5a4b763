#pragma once

// The LFO's periodic waves. A phase is in cycles, between -1 and 1.

#include <array>
#include <cstddef>
#include <cstdint>

#include "modules/pass_signal.h"
#include "modules/vector_math.h"

namespace KIVO::voice {

inline constexpr size_t kCosineTableFrames = 16384;

/// Read from the cosine table at a 32-bit fixed-point phase: 14 bits of index and 18 between two entries.
/// A phase that is NaN reads as phase 0.
inline void sineWave(const double* cosineTable, const Signal& phase, Signal& wave, size_t frames) {
    constexpr std::int32_t kLast = kCosineTableFrames - 1;
    constexpr double kPerStep = 3.81471181759574e-6;  // 1 / (2^18 - 1): the last step reaches the next entry
    alignas(64) std::array<std::int32_t, kPassFrames> index;
    alignas(64) Samples between, from, to;
    for (size_t i = 0; i < frames; ++i) {
        const double fixed = std::trunc((finiteOr(phase[i], 0) - 0.25) * 0x1p32);
        const double entry = std::floor(fixed * 0x1p-18);
        index[i] = static_cast<std::int32_t>(entry) & kLast;
        between[i] = (fixed - entry * 0x1p18) * kPerStep;
    }
#pragma GCC unroll 4
    for (size_t i = 0; i < frames; ++i) {
        from[i] = cosineTable[index[i]], to[i] = cosineTable[(index[i] + 1) & kLast];
    }
    Samples& samples = wave.overwrite(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = from[i] + between[i] * (to[i] - from[i]);
}

inline double triangleWave(double phase) {
    const double sinceTop = (phase - 0.25) - std::floor(phase - 0.25);
    return 4 * std::abs(sinceTop - 0.5) - 1;
}

/// Ramps and square run from `bottom` to 1.
inline double risingRamp(double phase, double bottom) {
    return (1 - bottom) * phase + bottom;
}

inline double fallingRamp(double phase, double bottom) {
    return 1 - (1 - bottom) * phase;
}

inline double squareWave(double phase, double bottom) {
    return phase < 0.5 ? 1 : bottom;
}

}  // namespace KIVO::voice
