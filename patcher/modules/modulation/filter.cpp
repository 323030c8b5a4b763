/*
 * Runs the sound through up to two filter stages in series, with a separate cutoff for each side.
 * The cutoff is built as a note from smoothed controls and LFO plus key, velocity and envelopes,
 * then turned into a frequency. Each active stage derives its gains from that frequency, and the
 * stages are gathered in a list and run together. Smoothers, the last pitch and the stages
 * themselves keep state between passes.
 */
#include "modules/modulation/filter.h"

#include "modules/conversions.h"

namespace KIVO::voice {
namespace {

constexpr ParameterSpec kParameters[] = {
    {"pType1", 0, 4, 0,
     "stage 1: 0 off, 1 low-pass, 2 a mix of its outputs, 3 high-pass; others pass the sound"},
    {"pKeyToFrequency", 0, 1, 0, "semitones of cutoff per semitone of Pitch"},
    {"pType2", 0, 4, 0, "stage 2: as pType1, and 4 band-pass; its cutoff moves only while stage 1 is on"},
    {"pVelocityToFrequency", 0, 48, 0, "semitones at full Velocity"},
    {"pFrequency", 0, 136, 0, "cutoff as a note; 69 is 440 Hz"},
    kNotePress,
    {"pNotePressToFrequency", -48, 48, 0, "semitones at full pressure"},
    {"pWidth", -48, 48, 0, "semitones from stage 1's cutoff to stage 2's"},
    kNoteSlide,
    {"pNoteSlideToFrequency", -48, 48, 0, "semitones at full slide"},
    {"pResonance1", 0, 7, 0, "Q of stage 1; 0.707 is flat, and 0 has no damping at all"},
    {"pResonance2", 0, 7, 0, "Q of stage 2, likewise"},
    kNotePB,
    {"pNotePitchBendToFrequency", -48, 48, 0, "semitones at full bend"},
    {"pLFOToFrequency", -48, 48, 0, "semitones at full LFO swing"},
    {"pEnv1ToFrequency", -60, 60, 0, "semitones at full Env1"},
    {"pEnv2ToFrequency", -60, 60, 0, "semitones at full Env2"},
};

// The LFO and the sound are addressed by side as left index + side, so each left and right pair
// must stay adjacent and in this order.
enum Input { kLfo, kLfoRight, kEnv2, kEnv1, kSound, kSoundRight, kPitch, kVelocity, kNumInputs };

struct StageSettings {
    double type, resonance;
    double shift;  // semitones from the modulated cutoff
    bool hasBandPass;
};

/// A type that names no output passes the input on, while the stage keeps running.
SvfStage::Mix mixFor(const StageSettings& stage, double damping) {
    // Types are compared exactly, so a value of 1.5 matches none and gives the plain input.
    if (stage.type == 1) return {.input = 0, .band = 0, .low = 1};
    if (stage.type == 2) return {.input = 1, .band = -1, .low = 1 - damping};
    // High-pass is what remains of the input once the low output and the damped band output are
    // taken away.
    if (stage.type == 3) return {.input = 1, .band = -damping, .low = -1};
    if (stage.type == 4 && stage.hasBandPass) return {.input = 0, .band = 1, .low = 0};
    return {.input = 1, .band = 0, .low = 0};
}

/// A one-pole smoother that is the same at every sample rate: the share of its target that each sample
/// takes, and the sample from the one before it.
void shareOf(const Signal& target, Signal& share, size_t frames) {
    share.compute(frames, [&](auto i) { return 0.02 * target[i]; });
}

// From 60 toward 72 the first sample is 58.8 + 1.44 = 60.24. The distance halves in about 34
// samples at any sample rate, so the glide takes less time at higher rates.
double smoothed(double before, double share) {
    return 0.98 * before + share;
}

}  // namespace

FilterModule::FilterModule() : Module("Filter", kParameters, kNumInputs, 2) {}

VOICE_VECTORISED void FilterModule::kode_03_perform(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    const double sampleRate = getSampleRate();
    const StageSettings settings[] = {{p["pType1"], p["pResonance1"], 0, false},
                                      {p["pType2"], p["pResonance2"], p["pWidth"], true}};

    Stereo<Signal> cutoff;
    if (p["pType1"] > 0) {
        modulateCutoff(in, cutoff, frames);
    } else if (p["pType2"] > 0) {
        // With stage 1 off, the cutoff stays at the last pitch that modulateCutoff stored, and the
        // smoothers stand still too. With both stages off, cutoff is left unfilled, which is fine
        // as no stage reads it.
        for (Side side : kSides) cutoff[side].hold(frames, noteToFrequency(lastPitch_[side]));
    }

    std::array<Stereo<Signal>, 2> gain;
    std::array<SvfStage::Pass, 2> passes{};
    size_t running = 0;
    for (size_t n = 0; n < stages_.size(); ++n) {
        if (settings[n].type <= 0) continue;
        // A shift in semitones is a fixed ratio of frequencies, so a pWidth of 12 puts stage 2 at
        // twice the cutoff without converting a second set of notes.
        const double ratio = exponential(settings[n].shift * kLogOfSemitone);
        const double damping = safeDivide(1, settings[n].resonance);
        for (Side side : kSides) {
            gain[n][side].compute(
                frames, [&](auto i) { return SvfStage::gainFor(cutoff[side][i] * ratio, sampleRate); });
        }
        // Active stages fill the list from the front, so stage 2 alone lands in passes[0]. The
        // entries point to stages_ and to the local gain, which must outlive the run.
        passes[running++] = {&stages_[n], &gain[n], damping, mixFor(settings[n], damping)};
    }
    const Stereo<const Signal*> sound = {&in[kSound], &in[kSoundRight]};
    if (running == 2) return SvfStage::runInSeries(passes, sound, out, frames);
    if (running == 1) return SvfStage::runInSeries(std::array{passes[0]}, sound, out, frames);
    for (Side side : kSides) out[side] = *sound[side];
}

void FilterModule::modulateCutoff(const Inputs& in, Stereo<Signal>& cutoff, size_t frames) {
    const auto p = operands<kParameters>();
    const double target = p["pNotePressToFrequency"] * p["pNotePress"] + p["pFrequency"] +
                          p["pNoteSlideToFrequency"] * p["pNoteSlide"] +
                          p["pNotePitchBendToFrequency"] * p["pNotePB"];

    Signal unsmoothed, share, base, pitch;
    unsmoothed.hold(frames, target);
    shareOf(unsmoothed, share, frames);
    // Only the panel cutoff, pressure, slide and bend go through this smoother. Key, velocity and
    // envelopes are added after it, so a new note moves the cutoff at once.
    base.follow(frames, basePitch_, [&](double before, auto i) { return smoothed(before, share[i]); });
    pitch.compute(frames, [&](auto i) {
        return in[kPitch].times(p["pKeyToFrequency"], i) + in[kVelocity].times(p["pVelocityToFrequency"], i) +
               base[i] + in[kEnv1].times(p["pEnv1ToFrequency"], i) +
               in[kEnv2].times(p["pEnv2ToFrequency"], i);
    });
    // Both sides' smoothers in one loop, so that their chains overlap.
    Stereo<Signal> lfoShare, lfo;
    for (Side side : kSides) shareOf(in[kLfo + side], lfoShare[side], frames);
    Signal::followBoth(lfo, smoothedLfo_, frames,
                       [&](Side side, double before, auto i) { return smoothed(before, lfoShare[side][i]); });
    for (Side side : kSides) {
        const auto modulated = [&](auto i) { return lfo[side].times(p["pLFOToFrequency"], i) + pitch[i]; };
        cutoff[side].compute(frames, [&](auto i) { return noteToFrequency(modulated(i)); });
        // Kept as a note and before stage 2's shift, so that a held cutoff still follows changes
        // of pWidth.
        lastPitch_[side] = modulated(frames - 1);
    }
}

void FilterModule::recover() {
    resetIfNotFinite(smoothedLfo_[kLeft], smoothedLfo_[kRight], lastPitch_[kLeft], lastPitch_[kRight]);
    for (SvfStage& stage : stages_) stage.recover();
}

}  // namespace KIVO::voice
