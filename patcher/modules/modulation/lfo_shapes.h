#pragma once

// The LFO's periodic waves. A phase is in cycles, between -1 and 1.

#include <cstddef>

#include "modules/vector_math.h"

namespace KIVO::voice {

inline constexpr size_t kCosineTableFrames = 16384;

/// Read from the cosine table at a 32-bit fixed-point phase: 14 bits of index and 18 between two entries.
/// A phase that is NaN reads 0.
inline double sineWave(const double* cosineTable, double phase) {
    constexpr int kLast = kCosineTableFrames - 1;
    constexpr double kPerStep =
        3.81471181759574e-6;  // 1 / (2^18 - 1), so that the last step reaches the next entry
    const bool valid = std::abs(phase) <= 1;
    const double fixed = valid ? std::trunc((phase - 0.25) * 0x1p32) : 0;
    const double entry = std::floor(fixed * 0x1p-18);
    const int index = static_cast<int>(entry);
    const double here = cosineTable[index & kLast], next = cosineTable[(index + 1) & kLast];
    const double value = here + (fixed - entry * 0x1p18) * kPerStep * (next - here);
    return valid ? value : 0;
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
