#pragma once

#include <array>

#include "modules/grain/grain_side.h"

namespace KIVO::voice {

/// Mode 0, one side: two read heads, half a window apart, that each start again from the current position
/// when their window is through.
class OverlapPlayer {
public:
    /// What the heads do in one pass: their places, levels and windows, and what the windows are made of.
    /// It lasts for the pass only, and both sides' passes are there when the second side plays.
    struct Pass {
        Signal exponent;
        alignas(64) std::array<Samples, 2> ramp, window, phase, gain;

        bool hasTheWindowsOf(const Pass& other, size_t frames) const;
    };

    /// Plays one side into `pass` and `out`. `other` is the other side's pass if that has played already.
    void play(const GrainSide& side, Pass& pass, const Pass* other, Samples& out);

    /// Whether its heads stand where those of `other` do.
    bool standsAs(const OverlapPlayer& other) const;
    /// As `play` for a player that stood as `twin` did before twin played `twinsPass`, from inputs that
    /// were the same but for the sound: it takes over twin's pass and plays it from its own sound.
    void playAs(const OverlapPlayer& twin, const Pass& twinsPass, const GrainSide& side, Samples& out);

    /// Clears what is no longer finite.
    void recover();

private:
    struct Head {
        double ramp = 0;    ///< Phase of the window; the head restarts at 1.
        double start = 0;   ///< Fraction of the sound.
        double offset = 0;  ///< Travelled since.
        double gain = 0;
    };

    void trace(const GrainSide& side, Pass& pass);
    void restartHeads(const GrainSide& side, size_t frame);
    static void makeWindows(const GrainSide& side, Pass& pass, const Pass* other);
    static void mix(const GrainSide& side, const Pass& pass, Samples& out);

    std::array<Head, 2> heads_;
    double inverseSize_ = 0;  ///< Per frame of the sound; set by the head that restarted last.
};

}  // namespace KIVO::voice
