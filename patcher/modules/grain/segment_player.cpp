/*
 * Plays a side's segments by first tracing where two heads stand at every frame, then reading the
 * sound at those places. One head plays the current segment and the other the segment it replaces,
 * until their crossfade is over. A new segment begins at a trigger or once the current head has
 * passed its end. Heads, fade and the finished flag carry over between passes, so a segment may
 * span many of them.
 */
#include "modules/grain/segment_player.h"

namespace KIVO::voice {
namespace {

// The gains are the cosine and sine of a quarter turn: fade 0.5 gives both about 0.707. From fade
// 1 on, the new sound is returned alone, because a fade that overshoots would bring the old one
// back with its sign turned.
double crossfade(double from, double to, double fade) {
    using KIVO_ApproximateMath::fastersinfull;
    constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
    const auto angle = static_cast<float>(0.5 * fade * std::numbers::pi);
    const double blend = fastersinfull(angle + kQuarterTurn) * from + fastersinfull(angle) * to;
    return fade < 1 ? blend : to;
}

}  // namespace

VOICE_VECTORISED void SegmentPlayer::play(const GrainSide& side, const Directions& directions, Samples& out) {
    Path path;
    trace(side, directions, path);

    sample_default(side.sound, path.position, side.frames,
                   [&](size_t i, double sound) { out[i] = sound * path.level[i]; });
    // Here `out` already holds the new head's sound, so this second reading must come after the
    // first. Passes without a fade skip it.
    if (path.fades) {
        sample_default(side.sound, path.fadingPosition, side.frames, [&](size_t i, double old) {
            out[i] = crossfade(old * path.fadingLevel[i], out[i], path.fade[i]);
        });
    }
    if (side.display.isDue()) side.display.show(0, path.position[side.display.frame()]);
}

/// Moves the heads through the pass, in runs from one segment's start to the next.
void SegmentPlayer::trace(const GrainSide& side, const Directions& directions, Path& path) {
    const size_t frames = side.frames;
    size_t trigger = 0;
    for (size_t i = 0; i < frames;) {
        if (side.trigger[i] > 0 || finished_) startSegment(side, directions, i);
        // The inner loop has no other check against the pass length, so the next trigger must not
        // lie beyond `frames`.
        if (trigger <= i) trigger = side.nextTrigger(i + 1);
        Head current = current_, fading = fading_;
        double fade = fade_;
        bool finished = false;
        const double end = end_, perFrame = side.sound.perFrame;
        // Steps count frames of the sound: a fade over 0.01 of 100000 frames is 1000 long, and a
        // step of 2 completes it in 500 output frames.
        const double fadePerStep = safeDivide(1, fadeLength_ * side.sound.frames);
        const bool cuts = fadeLength_ == 0;
        path.fades |= fade < 1;
        do {
            const double step = side.step[i];
            path.position[i] = current.position, path.level[i] = current.level;
            path.fadingPosition[i] = fading.position, path.fadingLevel[i] = fading.level;
            path.fade[i] = fade;
            if (fade < 1) {
                // Without a fade length the fade is complete after a single frame, in which the
                // old head is still heard.
                fade += cuts ? 1 : step * fadePerStep;
                if (fade < 0) [[unlikely]] {
                    fade = 0;
                }
                fading.position += step * perFrame * fading.direction;
            }
            current.position += step * perFrame * current.direction;
            // Multiplying by the direction makes one test serve both ways: backwards, with the end
            // at 0.2, position 0.19 gives 0.01 and is past it.
            finished = (current.position - end) * current.direction > 0;
        } while (++i < trigger && !finished);
        current_ = current, fading_ = fading, fade_ = fade, finished_ = finished;
    }
}

void SegmentPlayer::startSegment(const GrainSide& side, const Directions& directions, size_t frame) {
    const double direction = std::abs(directions.draws[frame]) <= directions.chanceReverse ? -1 : 1;
    const double position = side.position[frame], size = side.size[frame];
    // A trigger fades in from silence instead of the old segment. Zero room makes the fade length
    // below zero as well.
    if (side.trigger[frame] > 0) {
        current_ = {.position = position, .direction = direction, .level = 0};
        room_ = 0;
    }
    fading_ = current_;
    // Must come before room_ is set anew, as it needs the room left by the segment now fading out.
    fadeLength_ = clamp(side.shape[frame] * size, 0, room_);
    fade_ = 0;

    double start = 0;
    if (direction > 0) {
        // Moves the start back so that the segment and a fade of this length fit before the
        // sound's end: position 0.9, size 0.2 and fade 0.05 start at 0.75 and end at 0.95.
        start = clamp(position, 0, 1 - size - fadeLength_);
        end_ = start + size;
        room_ = 1 - end_;
    } else {
        // Backwards, the position marks the lower edge: 0.3 with size 0.2 plays from 0.5 down to
        // 0.3.
        end_ = clamp(position, fadeLength_, 1 - size);
        start = end_ + size;
        room_ = start;
    }
    current_ = {.position = start, .direction = direction, .level = side.newLevel(frame)};
}

void SegmentPlayer::recover() {
    resetIfNotFinite(current_.position, fading_.position, end_, room_, fadeLength_, fade_);
}

}  // namespace KIVO::voice
