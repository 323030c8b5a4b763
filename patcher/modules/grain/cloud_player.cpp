/*
 * Renders one side's cloud of overlapping grains as a sum into `out`. `play` first runs every
 * window ramp ahead as if nothing restarted. A grain then takes a closed form if the pass holds no
 * trigger and its ramp stays below 1, and goes frame by frame otherwise. Both ways fill a `Path`,
 * from which the sound is read and scaled. Between passes the grains live in the bound arrays, and
 * `cloud_` keeps the count and gain of the last trigger.
 */
#include "modules/grain/cloud_player.h"

#include <algorithm>

namespace KIVO::voice {
namespace {

constexpr size_t kLanes = CloudPlayer::kMaxGrains;  // the grains side by side, in whole vectors of four
static_assert(kLanes % 4 == 0);

/// Each frame's number, so that a loop reads it rather than converting its counter.
constexpr Samples kFrameNumbers = [] {
    Samples numbers{};
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<double>(i);
    return numbers;
}();

/// Whether a trigger comes before frame `end`.
bool isTriggered(const GrainSide& side, size_t end) {
    // A steady trigger has one value for the whole pass, so frame 0 answers for it; an `end` of 0
    // still finds nothing.
    const size_t frames = side.trigger.isSteady() ? std::min<size_t>(end, 1) : end;
    for (size_t i = 0; i < frames; ++i) {
        if (side.trigger[i] > 0) return true;
    }
    return false;
}

}  // namespace

/// How the pass would go if no grain restarted. For most grains it goes just so.
struct CloudPlayer::Outlook {
    alignas(64) Samples travelled;  ///< The sum of the steps before each frame.
    double travelledInAll;
    // One entry a lane. `highestRamp` is kept apart from `finalRamp` because a negative step can
    // bring a ramp back below 1 after it has crossed it.
    alignas(64) std::array<double, kLanes> inverseSize, finalRamp, highestRamp;
};

VOICE_VECTORISED void CloudPlayer::play(const GrainSide& side, const Settings& settings, Samples& out) {
    const bool triggered = isTriggered(side, side.frames);
    // Fewer grains get more gain: 0.9 × 2^(1/2) is about 1.27 at density 2, and 0.9 × 2^(1/20)
    // about 0.93 at 20.
    const Cloud after = triggered ? Cloud{settings.density, 0.9 * std::exp2(1 / settings.density)} : cloud_;
    // Covers the counts before and after, as a trigger may drop or add grains in mid-pass. A
    // fraction rounds up: at 2.5, grain 2 still plays.
    const auto grains = static_cast<size_t>(std::ceil(std::max(cloud_.count, after.count)));
    // Only the grains that play at the display's frame are shown.
    const double shown =
        side.display.isDue() && isTriggered(side, side.display.frame() + 1) ? after.count : cloud_.count;

    Outlook outlook;
    lookAhead(side, outlook);
    std::fill_n(out.begin(), side.frames, 0);
    for (size_t g = 0; g < grains; ++g) {
        Path path;
        size_t frames = side.frames;
        if (triggered || outlook.highestRamp[g] >= 1) {
            frames = traceFrames(g, side, settings, after, path);
        } else {
            traceRun(g, side, outlook, path);
        }

        sample_default(side.sound, path.phase, frames,
                       [&](size_t i, double sound) { out[i] += sound * path.level[i]; });
        // The count test also keeps this read within the traced frames: a grain dropped at or
        // before the display's frame has no phase there.
        if (g < GrainDisplay::kHeads && side.display.isDue() && static_cast<double>(g) < shown) {
            side.display.show(g, path.phase[side.display.frame()]);
        }
    }
    // Set only after the loop, since both ways of tracing read `cloud_` as it stood before the
    // trigger.
    cloud_ = after;
    for (Float64View& array : arrays_) array->dataRef->touched = true;
}

/// The ramps are summed sample by sample, all grains side by side, because their rounding decides on which
/// sample a grain restarts.
void CloudPlayer::lookAhead(const GrainSide& side, Outlook& outlook) const {
    std::array<double, kLanes> pitch, ramp, inverseSize, highest;
    for (size_t g = 0; g < kLanes; ++g) {
        pitch[g] = values(kPitch)[g];
        highest[g] = ramp[g] = values(kWindowRamp)[g];
        inverseSize[g] = safeDivide(1, values(kGrainSizeSamples)[g]);
    }
    double travelled = 0;
    for (size_t i = 0; i < side.frames; ++i) {
        const double step = side.step[i];
        outlook.travelled[i] = travelled;
        travelled += step;
        for (size_t g = 0; g < kLanes; ++g) {
            // Must stay the same step as in `traceFrames`, so that both agree on where a ramp
            // reaches 1. With step 1, pitch 0 and a size of 4800 frames, that takes about 4800
            // samples.
            ramp[g] += (pitch[g] + step) * inverseSize[g];
            highest[g] = ramp[g] > highest[g] ? ramp[g] : highest[g];
        }
    }
    outlook.travelledInAll = travelled;
    outlook.inverseSize = inverseSize;
    outlook.finalRamp = ramp;
    outlook.highestRamp = highest;
}

/// A grain that plays straight through the pass.
void CloudPlayer::traceRun(size_t g, const GrainSide& side, const Outlook& outlook, Path& path) {
    const double pitch = values(kPitch)[g], level = values(kVolume)[g] * cloud_.gain;
    const double ramp = values(kWindowRamp)[g], inverseSize = outlook.inverseSize[g];
    const double phase = values(kPosition)[g] + values(kReadOutPointer)[g], perFrame = side.sound.perFrame;
    const size_t frames = side.frames;
    for (size_t i = 0; i < frames; ++i) {
        const double travelled = outlook.travelled[i] + kFrameNumbers[i] * pitch;
        path.phase[i] = phase + travelled * perFrame;
        path.level[i] = halfSine(ramp + travelled * inverseSize) * level;
    }
    values(kReadOutPointer)[g] += (outlook.travelledInAll + static_cast<double>(frames) * pitch) * perFrame;
    // Keeps the summed ramp, not the product used for the window above, because the sum decides
    // the restart.
    values(kWindowRamp)[g] = outlook.finalRamp[g];
}

/// A grain that is set up, restarted, added or dropped within the pass. Answers the frames until it is
/// dropped.
size_t CloudPlayer::traceFrames(size_t g, const GrainSide& side, const Settings& settings,
                                const Cloud& triggered, Path& path) {
    const auto number = static_cast<double>(g);
    Grain grain = load(g);
    Cloud cloud = cloud_;
    double inverseSize = safeDivide(1, grain.size);
    const auto begin = [&](size_t i, double ramp, double position, double volume) {
        // The ratio less 1, because it is added to the step: 12 semitones give 2 - 1 = 1, which at
        // step 1 and full variation doubles the speed.
        const double detune = noteToFrequency(settings.pitchDraws[i] * settings.pitchFlux) / kNoteZeroHz - 1;
        // Higher numbers last longer: grain 0 takes the plain size, grain 1 twice and grain 4
        // three times that.
        const double size = side.size[i] * side.sound.frames * (1 + std::sqrt(number));
        grain = {detune * side.variation[i], volume, size, position, ramp, 0};
        inverseSize = safeDivide(1, size);
    };

    alignas(64) Samples ramps;
    size_t frames = 0;
    for (; frames < side.frames; ++frames) {
        const size_t i = frames;
        if (side.trigger[i] > 0) [[unlikely]] {
            cloud = triggered;
            if (number >= cloud.count) break;
            // Of 4 grains, the ramps begin at 1, 0.75, 0.5 and 0.25. Grain 0 thus passes the
            // restart test below in this same frame and sounds at once.
            begin(i, 1 - number / cloud.count, grain.position, 0);  // silent until its first restart
        }
        if (number >= cloud.count) [[unlikely]] {
            // Not in the cloud until a later trigger of this pass. The frames before it are still
            // filled, as the loops that read the path start at frame 0.
            ramps[i] = path.level[i] = 0, path.phase[i] = -1;
            continue;
        }
        if (grain.ramp >= 1) [[unlikely]] {
            begin(i, 0, side.position[i], side.newLevel(i));
        }
        ramps[i] = grain.ramp;
        path.phase[i] = grain.position + grain.pointer;
        path.level[i] = grain.volume * cloud.gain;
        grain.pointer += (side.step[i] + grain.pitch) * side.sound.perFrame;
        grain.ramp += (side.step[i] + grain.pitch) * inverseSize;
    }
    for (size_t i = 0; i < frames; ++i) path.level[i] *= halfSine(ramps[i]);
    store(g, grain);
    return frames;
}

CloudPlayer::Grain CloudPlayer::load(size_t g) const {
    // `Grain`'s members, this list and the one in `store` must keep the same order of fields.
    const auto peek = [&](Field field) { return peek_default(*arrays_[field], static_cast<double>(g)); };
    return {peek(kPitch),    peek(kVolume),     peek(kGrainSizeSamples),
            peek(kPosition), peek(kWindowRamp), peek(kReadOutPointer)};
}

void CloudPlayer::store(size_t g, const Grain& grain) {
    const std::array fields = {grain.pitch,    grain.volume, grain.size,
                               grain.position, grain.ramp,   grain.pointer};
    for (size_t field = 0; field < kNumFields; ++field) {
        poke_default(*arrays_[field], fields[field], static_cast<double>(g));
    }
}

VOICE_VECTORISED void CloudPlayer::recover() {
    for (const Float64View& array : arrays_) {
        double* values = array->data;
        // Idle lanes are cleared too, since `lookAhead` reads them all.
        for (size_t g = 0; g < kLanes; ++g) resetIfNotFinite(values[g]);
    }
}

}  // namespace KIVO::voice
