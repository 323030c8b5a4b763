#pragma once

#include <array>

#include "modules/grain/grain_side.h"

namespace KIVO::voice {

/// Mode 0, one side: two read heads, half a window apart, that each start again from the current position
/// when their window is through.
class OverlapPlayer {
public:
    void play(const GrainSide& side, Samples& out);

    /// Clears what is no longer finite.
    void recover();

private:
    struct Head {
        double ramp = 0;    ///< Phase of the window; the head restarts at 1.
        double start = 0;   ///< Fraction of the sound.
        double offset = 0;  ///< Travelled since.
        double gain = 0;
    };

    /// One head's state at each frame of a pass.
    struct Path {
        alignas(64) Samples ramp, phase, gain;
    };

    void trace(const GrainSide& side, std::array<Path, 2>& paths);
    void restartHeads(const GrainSide& side, size_t frame);

    std::array<Head, 2> heads_;
    double inverseSize_ = 0;  ///< Per frame of the sound; set by the head that restarted last.
};

}  // namespace KIVO::voice
