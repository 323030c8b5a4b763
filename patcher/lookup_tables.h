#pragma once

#include <cstddef>

#include "data/data_view.h"

namespace KIVO::voice {

inline constexpr size_t kPitchTableFrames = 65536;

/// The ratio to 440 Hz of the notes from -256 at the first frame to 256 at the last.
void fillPitchTable(Float64Buffer& table);

/// One period of the cosine.
void fillCosineTable(Float64Buffer& table);

}  // namespace KIVO::voice
