#pragma once

#include <span>

#include "data/data_ref.h"

namespace KIVO::voice {

inline constexpr size_t kPitchTableFrames = 65536;

// Each table is made at its first call and then kept for the process: every box reads the same numbers.

/// [any] The ratio to 440 Hz of the notes from -256 at the first frame to 256 at the last.
std::span<const double> pitchTable();

/// [any] One period of the cosine.
std::span<const double> cosineTable();

/// [main] Points a reference at one of the tables above, which every box of the process reads and none
/// writes, as one channel at `sampleRate`.
void lendTable(DataRef& ref, std::span<const double> table, double sampleRate);

}  // namespace KIVO::voice
