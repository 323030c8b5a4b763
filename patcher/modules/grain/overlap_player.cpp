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
double window(double ramp, double exponent) {
    // Worked out for every ramp and dropped where it is not positive, which vectorises better.
    const double power = exponential(exponent * logarithm(ramp));
    return halfSine(ramp > 0 ? power : 0);
}

}  // namespace

VOICE_VECTORISED void OverlapPlayer::play(const GrainSide& side, const OverlapPlayer* other, Samples& out) {
    trace(side);
    makeWindows(side, other);
    mix(side, paths_, windows_, out);
}

bool OverlapPlayer::standsAs(const OverlapPlayer& other) const {
    const auto bits = [](const Head& head) {
        return std::array{std::bit_cast<std::uint64_t>(head.ramp), std::bit_cast<std::uint64_t>(head.start),
                          std::bit_cast<std::uint64_t>(head.offset), std::bit_cast<std::uint64_t>(head.gain)};
    };
    return bits(heads_[0]) == bits(other.heads_[0]) && bits(heads_[1]) == bits(other.heads_[1]) &&
           std::bit_cast<std::uint64_t>(inverseSize_) == std::bit_cast<std::uint64_t>(other.inverseSize_);
}

VOICE_VECTORISED void OverlapPlayer::playAs(const OverlapPlayer& twin, const GrainSide& side, Samples& out) {
    heads_ = twin.heads_;
    inverseSize_ = twin.inverseSize_;
    mix(side, twin.paths_, twin.windows_, out);
}

/// The heads' reads of the sound, weighed by their windows and levels.
void OverlapPlayer::mix(const GrainSide& side, const std::array<Path, 2>& paths, const Windows& windows,
                        Samples& out) {
    std::fill_n(out.begin(), side.frames, 0);
    for (size_t head = 0; head < paths.size(); ++head) {
        const Path& path = paths[head];
        const Samples& window = windows.value[head];
        sample_default(side.sound, path.phase, side.frames,
                       [&](size_t i, double sound) { out[i] += sound * window[i] * path.gain[i]; });

        if (side.display.isDue()) {
            const size_t at = side.display.frame();
            side.display.show(head, path.phase[at] + side.step[at] * side.sound.perFrame, window[at]);
        }
    }
}

/// The windows of the heads, whose ramps `trace` has made. Where the sides are not set apart their heads
/// run alike, and the second side takes over the windows of the first.
void OverlapPlayer::makeWindows(const GrainSide& side, const OverlapPlayer* other) {
    const size_t frames = side.frames;
    windows_.frames = frames;
    windows_.exponent.compute(frames, [&](auto i) { return windowExponent(side.shape[i]); });
    if (other && windows_.madeOfTheSameAs(other->windows_)) {
        windows_.value = other->windows_.value;
        return;
    }
    for (size_t head = 0; head < windows_.ramp.size(); ++head) {
        const Samples& ramp = windows_.ramp[head];
        Samples& value = windows_.value[head];
        for (size_t i = 0; i < frames; ++i) value[i] = window(ramp[i], windows_.exponent[i]);
    }
}

/// Whether the inputs are the same to the bit, so that the windows are too.
bool OverlapPlayer::Windows::madeOfTheSameAs(const Windows& other) const {
    return frames == other.frames && exponent.sameAs(other.exponent, frames) &&
           sameBits(ramp[0], other.ramp[0], frames) && sameBits(ramp[1], other.ramp[1], frames);
}

/// Moves the heads through the pass, in runs from one restart to the next. Within a run only the ramps and
/// the offsets change from frame to frame.
void OverlapPlayer::trace(const GrainSide& side) {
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
                windows_.ramp[n][i] = heads[n].ramp;
                paths_[n].phase[i] = heads[n].offset;
                heads[n].offset += step * perFrame;
                heads[n].ramp += std::abs(step) * inverseSize;
            }
        } while (++i < trigger && !(std::max(heads[0].ramp, heads[1].ramp) >= 1));
        heads_ = heads;
        for (size_t n = 0; n < heads.size(); ++n) {
            for (size_t j = first; j < i; ++j) paths_[n].phase[j] += heads[n].start;
            std::fill(paths_[n].gain.begin() + first, paths_[n].gain.begin() + i, heads[n].gain);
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
