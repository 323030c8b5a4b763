#pragma once

// From the units of the parameters to those of the signals. The rounded constants are part of the sound:
// they decide on which sample a grain restarts.

#include <numbers>

#include "modules/vector_math.h"

namespace KIVO::voice {

inline constexpr double kLogOfSemitone = 0.057762265;       ///< ln 2 / 12
inline constexpr double kNoteZeroHz = 8.1757989419672;      ///< `noteToFrequency(0)`
inline constexpr double kPerNoteZeroHz = 0.12231220546128;  ///< Its inverse.

/// Hz; note 69 is 440.
inline double noteToFrequency(double note) {
    return 440 * exponential((note - 69) * kLogOfSemitone);
}

/// Doubles every 12 semitones; 1 within 1e-14 at 0.
inline double semitonesToRatio(double semitones) {
    return kPerNoteZeroHz * noteToFrequency(semitones);
}

inline double decibelsToGain(double decibels) {
    return exponential(decibels * (std::numbers::ln10 / 20));
}

/// A factor that goes from 1 to `source` as `weight` goes from 0 to 1.
inline double weighted(double source, double weight) {
    return source * weight + (1 - weight);
}

}  // namespace KIVO::voice
