#pragma once

#include "modules/grain/grain_side.h"

namespace KIVO::voice {

/// Mode 2, one side: plays one stretch of the sound after another, forwards or by chance backwards. A
/// finished segment runs on past its end while the next fades in with equal power.
class SegmentPlayer {
public:
    /// A segment runs backwards when its draw lies within ± `chanceReverse`.
    struct Directions {
        LazyDraws& draws;  ///< Shared by both sides.
        double chanceReverse;
    };

    void play(const GrainSide& side, const Directions& directions, Samples& out);

    /// Clears what is no longer finite.
    void recover();

private:
    /// Positions and lengths are fractions of the sound.
    struct Head {
        double position = 0, direction = 0, level = 0;
    };

    /// The state at each frame of a pass.
    struct Path {
        alignas(64) Samples position, level, fadingPosition, fadingLevel, fade;
        bool fades = false;
    };

    void trace(const GrainSide& side, const Directions& directions, Path& path);
    void startSegment(const GrainSide& side, const Directions& directions, size_t frame);

    Head current_, fading_;
    double end_ = 0;
    double room_ = 0;  ///< How far the next crossfade may reach.
    double fadeLength_ = 0;
    double fade_ = 0;  ///< 0 to 1.
    bool finished_ = false;
};

}  // namespace KIVO::voice
