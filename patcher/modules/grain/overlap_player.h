#pragma once

#include <array>

#include "modules/grain/grain_side.h"

namespace KIVO::voice {

/// Mode 0, one side: two read heads, half a window apart, that each start again from the current position
/// when their window is through.
class OverlapPlayer {
public:
    /// `other` is the player of the other side if it has played this pass already, or null.
    void play(const GrainSide& side, const OverlapPlayer* other, Samples& out);

    /// Whether its heads stand where those of `other` do.
    bool standsAs(const OverlapPlayer& other) const;
    /// As `play` for a player that stood as `twin` did before twin played this pass, from inputs that
    /// were the same but for the sound: it takes over twin's pass and plays it from its own sound.
    void playAs(const OverlapPlayer& twin, const GrainSide& side, Samples& out);

    /// Clears what is no longer finite.
    void recover();

private:
    struct Head {
        double ramp = 0;    ///< Phase of the window; the head restarts at 1.
        double start = 0;   ///< Fraction of the sound.
        double offset = 0;  ///< Travelled since.
        double gain = 0;
    };

    /// One head's place and level at each frame of a pass.
    struct Path {
        alignas(64) Samples phase, gain;
    };

    /// The heads' windows in the last pass, and what they were made of.
    struct Windows {
        size_t frames = 0;
        Signal exponent;
        alignas(64) std::array<Samples, 2> ramp, value;

        bool madeOfTheSameAs(const Windows& other) const;
    };

    void trace(const GrainSide& side);
    void restartHeads(const GrainSide& side, size_t frame);
    void makeWindows(const GrainSide& side, const OverlapPlayer* other);
    static void mix(const GrainSide& side, const std::array<Path, 2>& paths, const Windows& windows,
                    Samples& out);

    std::array<Head, 2> heads_;
    std::array<Path, 2> paths_;  ///< Of the last pass.
    Windows windows_;
    double inverseSize_ = 0;  ///< Per frame of the sound; set by the head that restarted last.
};

}  // namespace KIVO::voice
