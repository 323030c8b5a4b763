/*
 * Turns note, modulation and spread into a frequency ratio for each side, where 1 stands for note
 * 0 and note 60 gives 32. What is constant over the pass is summed first, then one note and one
 * spread signal are made for both sides. Each side adds its own LFO and direction before the step
 * from semitones to ratio.
 */
#include "modules/grain/pitch.h"

#include "modules/conversions.h"

namespace KIVO::voice {
namespace {

constexpr ParameterSpec kParameters[] = {
    {"pKeyToPitch", 0, 1, 0, "share of Pitch in the note; 1 plays in tune"},
    {"pTranspose", -24, 24, 0, "semitones"},
    {"pVelToSpread", -1, 1, 0, "how far low Velocity narrows the spread"},
    {"pRandomToPitch", 0, 12, 0, "random semitones, drawn at each trigger"},
    {"pTune", -1, 1, 0, "fine tuning in semitones"},
    kNotePress,
    {"pPressToSpread", 0, 1, 0, "how far low pressure narrows the spread"},
    {"pNotePressAmount", -24, 24, 0, "semitones at full pressure"},
    {"pSpread", 0, 24, 0, "semitones by which the left side goes down and the right side up"},
    {"pTimeMode", 0, 2, 0, "below 2 the LFO moves the note, at 2 the frequency"},
    {"pSlideToSpread", 0, 1, 0, "how far low slide narrows the spread"},
    kNoteSlide,
    kNotePB,
    {"pNotePBAmount", 0, 48, 0, "bend range in semitones"},
    {"pLFOToSpread", -1, 1, 0, "LFO depth, as a share of the spread"},
    {"pLFOToPitch", -24, 24, 0, "semitones at full LFO swing; Hz when pTimeMode is 2"},
    {"pEnv2ToSpread", -1, 1, 0, "how far a low Env2 narrows the spread"},
    {"pEnv2ToPitch", -24, 24, 0, "semitones at full Env2"},
};

// `kLfoRight` must directly follow `kLfo`, because `render` adds the side to the index.
enum Input { kTrigger, kLfo, kLfoRight, kEnv2, kPitch, kVelocity, kNumInputs };

constexpr Stereo<double> kSpreadDirection = {-1, 1};

}  // namespace

PitchModule::PitchModule() : Module("Pitch", kParameters, kNumInputs, 2) {}

VOICE_VECTORISED void PitchModule::render(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    const double tuning = p["pTranspose"] + p["pTune"];
    const double expression = p["pNotePB"] * p["pNotePBAmount"] + p["pNotePressAmount"] * p["pNotePress"];
    // The share when Env2 and velocity are 0; their signals add their amounts back below. With
    // `pVelToSpread` alone at 0.5 it runs from 0.5 to 1. Nothing limits it: several large amounts
    // can take it below 0, which swaps the sides' directions.
    const double narrowestShare = 1 - p["pEnv2ToSpread"] - p["pVelToSpread"] -
                                  (1 - p["pNotePress"]) * p["pPressToSpread"] -
                                  (1 - p["pNoteSlide"]) * p["pSlideToSpread"];
    const bool linearLfo = p["pTimeMode"] >= 2;
    const double lfoToNote = linearLfo ? 0 : p["pLFOToPitch"];
    // Brings Hz to the scale of the output: 10 Hz become about 1.22, the same distance at any
    // note.
    const double lfoToRate = linearLfo ? kPerNoteZeroHz * p["pLFOToPitch"] : 0;

    Signal random, note, spread;
    // Unlike the grains, which ask for a trigger above 0, this test also accepts negative values.
    noteOffset_.run(
        in[kTrigger], [](double trigger) { return trigger != 0; }, random, frames);
    note.compute(frames, [&](auto i) {
        return in[kPitch].times(p["pKeyToPitch"], i) + tuning + expression +
               random.times(p["pRandomToPitch"], i) + in[kEnv2].times(p["pEnv2ToPitch"], i);
    });
    spread.compute(frames, [&](auto i) {
        return narrowestShare + in[kEnv2].times(p["pEnv2ToSpread"], i) +
               in[kVelocity].times(p["pVelToSpread"], i);
    });
    for (Side side : kSides) {
        const Signal& lfo = in[kLfo + side];
        const double width = kSpreadDirection[side] * p["pSpread"];
        out[side].compute(frames, [&](auto i) {
            // With a width of 12, a full share and the LFO at 0, the left side falls to half the
            // ratio and the right side doubles it.
            const double detune = (1 + lfo.times(p["pLFOToSpread"], i)) * spread.times(width, i);
            // The Hz part is added after the exponential, so a deep downward swing on a low note
            // can take the result below 0.
            return semitonesToRatio(note[i] + lfo.times(lfoToNote, i) + detune) + lfo.times(lfoToRate, i);
        });
    }
}

}  // namespace KIVO::voice
