#include "modules/grain/overlap_player.h"

#include <algorithm>

namespace KIVO::voice {
namespace {

/// From 0.03 at shape 0 through 1 at shape 0.5 to 32 at shape 1, and 0 where no finite exponent comes of
/// the shape.
double windowExponent(double shape) {
    const double base = 9.9 * shape / (10 - 9 * shape) + 0.1;
    // Chosen before the root: GCC leaves a loop whose choice holds a root unvectorised.
    const double usable = base >= 0 && base <= std::numeric_limits<double>::max() ? base : 0;
    return usable * std::sqrt(usable);
}

/// A half sine whose peak lies where ramp ^ exponent is 0.5.
double window(double ramp, double exponent) {
    // Worked out for every ramp and dropped where it is not positive, which vectorises better.
    const double power = exponential(exponent * logarithm(ramp));
    return halfSine(ramp > 0 ? power : 0);
}

}  // namespace

VOICE_VECTORISED void OverlapPlayer::play(const GrainSide& side, Samples& out) {
    std::array<Path, 2> paths;
    trace(side, paths);

    Signal exponent;
    exponent.compute(side.frames, [&](auto i) { return windowExponent(side.shape[i]); });
    std::fill_n(out.begin(), side.frames, 0);
    for (size_t head = 0; head < paths.size(); ++head) {
        const Path& path = paths[head];
        alignas(64) Samples windows;
        for (size_t i = 0; i < side.frames; ++i) windows[i] = window(path.ramp[i], exponent[i]);
        sample_default(side.sound, path.phase, side.frames,
                       [&](size_t i, double sound) { out[i] += sound * windows[i] * path.gain[i]; });

        if (side.display.isDue()) {
            const size_t at = side.display.frame();
            side.display.show(head, path.phase[at] + side.step[at] * side.sound.perFrame, windows[at]);
        }
    }
}

/// Moves the heads through the pass, in runs from one restart to the next. Within a run only the ramps and
/// the offsets change from frame to frame.
void OverlapPlayer::trace(const GrainSide& side, std::array<Path, 2>& paths) {
    const size_t frames = side.frames;
    const double perFrame = side.sound.perFrame;
    size_t trigger = 0;
    for (size_t i = 0; i < frames;) {
        restartHeads(side, i);
        if (trigger <= i) trigger = side.nextTrigger(i + 1);
        std::array<Head, 2> heads = heads_;
        const double inverseSize = inverseSize_;
        const size_t first = i;
        do {
            const double step = side.step[i];
            for (size_t n = 0; n < heads.size(); ++n) {
                paths[n].ramp[i] = heads[n].ramp;
                paths[n].phase[i] = heads[n].offset;
                heads[n].offset += step * perFrame;
                heads[n].ramp += std::abs(step) * inverseSize;
            }
        } while (++i < trigger && !(std::max(heads[0].ramp, heads[1].ramp) >= 1));
        heads_ = heads;
        for (size_t n = 0; n < heads.size(); ++n) {
            for (size_t j = first; j < i; ++j) paths[n].phase[j] += heads[n].start;
            std::fill(paths[n].gain.begin() + first, paths[n].gain.begin() + i, heads[n].gain);
        }
    }
}

void OverlapPlayer::restartHeads(const GrainSide& side, size_t frame) {
    if (side.trigger[frame] > 0) {
        heads_[0].ramp = 1;
        heads_[1] = {.ramp = 0.5, .start = side.position[frame], .offset = 0, .gain = heads_[1].gain};
    }
    for (Head& head : heads_) {
        if (head.ramp >= 1) {
            head = {.ramp = 0, .start = side.position[frame], .offset = 0, .gain = side.newLevel(frame)};
            inverseSize_ = safeDivide(1, side.size[frame] * side.sound.frames);
        }
    }
}

void OverlapPlayer::recover() {
    for (Head& head : heads_) resetIfNotFinite(head.ramp, head.start, head.offset);
    resetIfNotFinite(inverseSize_);
}

}  // namespace KIVO::voice
