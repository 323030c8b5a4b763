#include "modules/grain/overlap_player.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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
double windowAt(double ramp, double exponent) {
    // Worked out for every ramp and dropped where it is not positive, which vectorises better.
    const double power = exponential(exponent * logarithm(ramp));
    return halfSine(ramp > 0 ? power : 0);
}

}  // namespace

VOICE_VECTORISED void OverlapPlayer::play(const GrainSide& side, Pass& pass, const Pass* other,
                                          Samples& out) {
    trace(side, pass);
    makeWindows(side, pass, other);
    mix(side, pass, out);
}

bool OverlapPlayer::standsAs(const OverlapPlayer& other) const {
    const auto bits = [](const auto& value) {
        return std::bit_cast<std::array<std::uint64_t, sizeof(value) / sizeof(std::uint64_t)>>(value);
    };
    return bits(heads_) == bits(other.heads_) && bits(inverseSize_) == bits(other.inverseSize_);
}

VOICE_VECTORISED void OverlapPlayer::playAs(const OverlapPlayer& twin, const Pass& twinsPass,
                                            const GrainSide& side, Samples& out) {
    heads_ = twin.heads_;
    inverseSize_ = twin.inverseSize_;
    mix(side, twinsPass, out);
}

/// The heads' reads of the sound, weighed by their windows and levels.
void OverlapPlayer::mix(const GrainSide& side, const Pass& pass, Samples& out) {
    std::fill_n(out.begin(), side.frames, 0);
    for (size_t head = 0; head < pass.window.size(); ++head) {
        const Samples &window = pass.window[head], &phase = pass.phase[head], &gain = pass.gain[head];
        sample_default(side.sound, phase, side.frames,
                       [&](size_t i, double sound) { out[i] += sound * window[i] * gain[i]; });

        if (side.display.isDue()) {
            const size_t at = side.display.frame();
            side.display.show(head, phase[at] + side.step[at] * side.sound.perFrame, window[at]);
        }
    }
}

/// The windows of the heads, whose ramps `trace` has made. Where the sides are not set apart their heads
/// run alike, and the second side takes over the windows of the first.
void OverlapPlayer::makeWindows(const GrainSide& side, Pass& pass, const Pass* other) {
    const size_t frames = side.frames;
    pass.exponent.compute(frames, [&](auto i) { return windowExponent(side.shape[i]); });
    if (other && pass.hasTheWindowsOf(*other, frames)) {
        pass.window = other->window;
        return;
    }
    for (size_t head = 0; head < pass.ramp.size(); ++head) {
        const Samples& ramp = pass.ramp[head];
        Samples& window = pass.window[head];
        for (size_t i = 0; i < frames; ++i) window[i] = windowAt(ramp[i], pass.exponent[i]);
    }
}

/// Whether the windows' inputs are the same to the bit, so that the windows are too.
bool OverlapPlayer::Pass::hasTheWindowsOf(const Pass& other, size_t frames) const {
    return exponent.sameAs(other.exponent, frames) && sameBits(ramp[0], other.ramp[0], frames) &&
           sameBits(ramp[1], other.ramp[1], frames);
}

/// Moves the heads through the pass, in runs from one restart to the next. Within a run only the ramps and
/// the offsets change from frame to frame.
void OverlapPlayer::trace(const GrainSide& side, Pass& pass) {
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
                pass.ramp[n][i] = heads[n].ramp;
                pass.phase[n][i] = heads[n].offset;
                heads[n].offset += step * perFrame;
                heads[n].ramp += std::abs(step) * inverseSize;
            }
        } while (++i < trigger && !(std::max(heads[0].ramp, heads[1].ramp) >= 1));
        heads_ = heads;
        for (size_t n = 0; n < heads.size(); ++n) {
            for (size_t j = first; j < i; ++j) pass.phase[n][j] += heads[n].start;
            std::fill(pass.gain[n].begin() + first, pass.gain[n].begin() + i, heads[n].gain);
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
