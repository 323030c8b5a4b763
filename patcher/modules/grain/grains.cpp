/*
 * Runs the grain voice for one pass: it makes the random draws, describes each side as a
 * `GrainSide` and hands it to the player of the chosen mode. The left side goes first, because in
 * overlap mode the right side may take over its pass. Both sides share the draws, while each has
 * its own players and last output. The display counter moves on once a pass, through the left
 * side's description, whatever the mode.
 */
#include "modules/grain/grains.h"

#include <algorithm>
#include <array>

namespace KIVO::voice {
namespace {

// The upper end of `pDensity` is tied to the cloud player's lanes, as a larger count would index
// past its per-grain arrays.
constexpr ParameterSpec kParameters[] = {
    {"pVolumeVariation", 0, 24, 0, "random dB of each new grain at full variation"},
    {"pMode", 0, 2, 0, "0 overlap, 1 cloud, 2 segment; a fraction holds the last output"},
    {"pStereoOn", 0, 1, 0,
     "at 1 the right side reads the sound's second channel, and is silent if it has none"},
    {"pIsStereo", 0, 1, 0, "stored only; has no effect on the sound"},
    {"pDensity", 2, CloudPlayer::kMaxGrains, 0, "cloud: grains a side, taken at each trigger"},
    {"pGrainPitchFlux", 0, 24, 0, "cloud: random semitones of each grain at full variation"},
    {"pChanceReverse", 0, 1, 0, "segment: chance that a segment plays backwards"},
    {"voice", 0, 16, 0, "this voice's slot in the ZephViz buffer"},
    {"pFileSR", 0, 192000, 0, "the sound's sample rate in Hz; at 0 the grains stand still"},
};

// clang-format off
enum Input {
    // Each right input must directly follow its left one: `describeSide` adds the side to the left
    // index, and `sidesAlike` adds 1. The trigger serves both sides.
    kTrigger, kRate, kRateRight, kPosition, kPositionRight, kSize, kSizeRight, kShape, kShapeRight,
    kVariation, kVariationRight, kEnv1, kNumInputs
};
// clang-format on

constexpr double kOverlap = 0, kCloud = 1, kSegment = 2;
// Left comes first here although its references come last. The left side's window ramps, field 4,
// are thus reference 12, and the right side's reference 6.
constexpr Stereo<DataRefIndex> kGrainArrays = {kLeftGrainArrays, kRightGrainArrays};
// Must be no less than `CloudPlayer::kMaxGrains`, because the cloud player goes through that many
// entries by bare pointer.
constexpr size_t kGrainArrayFrames = 64;

}  // namespace

GrainsModule::GrainsModule() : Module("Grains", kParameters, kNumInputs, 2) {}

void GrainsModule::bindViews() {
    for (Side side : kSides) {
        for (size_t field = 0; field < CloudPlayer::kNumFields; ++field) {
            bind(cloud_[side].array(field), kGrainArrays[side] + field);
        }
    }
    bind(display_, kZephViz);
    bind(sound_, kSoundFile);
}

void GrainsModule::initializeObjects() {
    seedAfresh(levelGenerator_);
    seedAfresh(pitchGenerator_);
    seedAfresh(directionGenerator_);
}

// Reaches the arrays through the views that `bindViews` binds. Only the cloud's arrays are given a
// size here, not the sound or the display.
void GrainsModule::allocateDataRefs() {
    for (CloudPlayer& cloud : cloud_) {
        for (size_t field = 0; field < CloudPlayer::kNumFields; ++field) {
            allocateMono(*cloud.array(field), kGrainArrayFrames, getSampleRate());
        }
    }
}

VOICE_VECTORISED void GrainsModule::kode_05_perform(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    const double mode = p["pMode"];

    // The level generator moves on with every sample, and the other two with every sample of their mode.
    LazyDraws levelDraws(levelGenerator_, frames);
    LazyDraws pitchDraws(pitchGenerator_, mode == kCloud ? frames : 0);
    LazyDraws directionDraws(directionGenerator_, mode == kSegment ? frames : 0);

    // Where the sides are not set apart, the right side's heads run as the left side's do.
    const bool twins =
        mode == kOverlap && overlap_[kRight].standsAs(overlap_[kLeft]) && sidesAlike(in, frames);
    // Outlives the loop's turns so that the right side can read the left side's pass. `twins` is
    // settled above, before the left side's heads move on.
    Stereo<OverlapPlayer::Pass> passes;
    for (Side side : kSides) {
        // `grains` keeps a reference to this signal, so it must live until the side has played.
        Signal step;
        const GrainSide grains = describeSide(in, side, step, levelDraws, frames);
        if (mode == kOverlap && side == kRight && twins) {
            overlap_[kRight].playAs(overlap_[kLeft], passes[kLeft], grains, out[side].overwrite(frames));
        } else if (mode == kOverlap) {
            overlap_[side].play(grains, passes[side], side == kRight ? &passes[kLeft] : nullptr,
                                out[side].overwrite(frames));
        } else if (mode == kCloud) {
            cloud_[side].play(grains, {p["pDensity"], p["pGrainPitchFlux"], pitchDraws},
                              out[side].overwrite(frames));
        } else if (mode == kSegment) {
            segment_[side].play(grains, {directionDraws, p["pChanceReverse"]}, out[side].overwrite(frames));
        } else {
            // Reached by fractions such as 0.5, since the modes are compared exactly.
            out[side].hold(frames, lastOutput_[side]);
        }
        // Kept in every mode, so that a later hold starts from the last sample heard. Needs a pass
        // of at least one frame.
        lastOutput_[side] = out[side][frames - 1];
    }
}

/// Whether both sides' inputs are the same to the bit, but for the sound that they read.
bool GrainsModule::sidesAlike(const Inputs& in, size_t frames) {
    return std::ranges::all_of(std::array{kRate, kPosition, kSize, kShape, kVariation},
                               [&](Input left) { return in[left].sameAs(in[left + 1], frames); });
}

// To be called once a side and pass, as the left side's call also advances the display. The result
// refers to `in`, `step` and `levelDraws` and must not outlast them.
GrainSide GrainsModule::describeSide(const Inputs& in, Side side, Signal& step, LazyDraws& levelDraws,
                                     size_t frames) {
    const auto p = operands<kParameters>();
    // A sound at 48000 Hz in a voice at 96000 Hz gives 0.5, so a rate of 2 moves one frame of the
    // sound per sample.
    const double ownSpeed = safeDivide(p["pFileSR"], getSampleRate());
    step.compute(frames, [&](auto i) { return in[kRate + side][i] * ownSpeed; });
    return {.frames = frames,
            .sound = SoundChannel(*sound_, side == kRight && p["pStereoOn"] >= 1 ? 1 : 0),
            .trigger = in[kTrigger],
            .step = step,
            .position = in[kPosition + side],
            .size = in[kSize + side],
            .shape = in[kShape + side],
            .variation = in[kVariation + side],
            .volumeVariation = p["pVolumeVariation"],
            .levelDraws = levelDraws,
            .display = side == kLeft ? advanceDisplay(in[kEnv1], frames) : GrainDisplay()};
}

GrainDisplay GrainsModule::advanceDisplay(const Signal& envelope, size_t frames) {
    // The counter stays below 100, so this cannot wrap. In passes of 64 frames from 0, the first
    // has 99 due and shows nothing; the second starts at 64 and shows at frame 35, which is sample
    // 99.
    const size_t due = GrainDisplay::kInterval - 1 - displayCounter_;
    displayCounter_ = (displayCounter_ + frames) % GrainDisplay::kInterval;
    if (due >= frames) return {};
    return {*display_, operands<kParameters>()["voice"], due, envelope[due]};
}

// Only the chosen mode's players have moved, so only they are checked. The last output is checked
// in any mode, as a hold would go on repeating it.
void GrainsModule::recover() {
    const double mode = operands<kParameters>()["pMode"];
    for (Side side : kSides) {
        if (mode == kOverlap) overlap_[side].recover();
        if (mode == kCloud) cloud_[side].recover();
        if (mode == kSegment) segment_[side].recover();
        resetIfNotFinite(lastOutput_[side]);
    }
}

}  // namespace KIVO::voice
