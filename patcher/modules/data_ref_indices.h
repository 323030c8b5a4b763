#pragma once

#include "support/types.h"

namespace KIVO::voice {

// The voice's data references, by which its modules find them.
inline constexpr DataRefIndex kPitchTable = 0;
inline constexpr DataRefIndex kSoundFile = 1;
inline constexpr DataRefIndex kRightGrainArrays = 2;  ///< The first of six.
inline constexpr DataRefIndex kLeftGrainArrays = 8;   ///< The first of six.
inline constexpr DataRefIndex kZephViz = 14;
inline constexpr DataRefIndex kCosineTable = 15;
inline constexpr DataRefIndex kNumDataRefs = 16;

}  // namespace KIVO::voice
