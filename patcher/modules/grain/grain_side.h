#pragma once

#include <cstddef>
#include <numbers>

#include "modules/buffer_access.h"
#include "modules/conversions.h"
#include "modules/grain/grain_display.h"
#include "modules/random.h"
#include "support/approximate_math.h"

namespace KIVO::voice {

/// What a player needs to play one side for one pass. It is the same for the three modes.
struct GrainSide {
    /// The linear level of a grain that starts at this frame. Variation mostly lowers it.
    double newLevel(size_t frame) const {
        return finiteOr(decibelsToGain(variation[frame] * volumeVariation * (levelDraws[frame] - 0.75)), 0);
    }

    /// The first frame from `frame` on at which a grain is triggered, or `frames` if none is.
    size_t nextTrigger(size_t frame) const {
        if (trigger.isSteady()) return trigger[0] > 0 ? frame : frames;
        while (frame < frames && !(trigger[frame] > 0)) ++frame;
        return frame;
    }

    size_t frames;
    SoundChannel sound;
    const Signal& trigger;
    const Signal& step;  ///< Frames of the sound per output sample.
    const Signal& position;
    const Signal& size;
    const Signal& shape;
    const Signal& variation;
    double volumeVariation;  ///< dB
    LazyDraws& levelDraws;   ///< Shared by both sides.
    GrainDisplay display;
};

/// The window of a grain: 0 at phase 0 and 1, and 1 halfway.
inline double halfSine(double phase) {
    return KIVO_ApproximateMath::fastersinfull(static_cast<float>(std::numbers::pi * phase));
}

}  // namespace KIVO::voice
