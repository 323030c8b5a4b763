/*
 * Sums level, velocity, key and LFO in decibels, turns the sum into a gain for each side, and
 * multiplies the sound by it, by Env1 and by the opening that slide and pressure leave. It keeps
 * nothing between passes.
 */
#include "modules/modulation/amp.h"

#include "modules/conversions.h"

namespace KIVO::voice {
namespace {

constexpr ParameterSpec kParameters[] = {
    {"pLFOToAmp", 0, 36, 0, "dB that the LFO takes off at full swing; needs LFO/pLFOToAmp above 0"},
    {"pLevel", -60, 6, -12, "output level in dB"},
    kNotePress,
    {"pKeyToAmp", -0.25, 0.25, 0, "dB per semitone of Pitch"},
    kNoteSlide,
    {"pVelocityToAmp", 0, 36, 0, "dB at full Velocity"},
    kNotePB,
    {"pPressToAmp", -1, 1, 0, "how far pressure opens (above 0) or closes (below 0) the output"},
    {"pSlideToAmp", -1, 1, 0, "how far slide opens or closes the output"},
};

enum Input { kSound, kSoundRight, kEnv1, kLfo, kLfoRight, kPitch, kVelocity, kNumInputs };

constexpr double kNeutralLfo = 0.062;  // the LFO level that leaves the output as it is

/// From 1 - depth up to 1 for a positive depth, from 1 down to 1 + depth for a negative one.
double expression(double control, double depth) {
    // A depth of 0.5 goes from 0.5 at rest to 1 at full control, and -0.5 goes from 1 down to 0.5.
    return depth > 0 ? 1 - (1 - control) * depth : 1 + control * depth;
}

}  // namespace

AmpModule::AmpModule() : Module("Amp", kParameters, kNumInputs, 2) {}

VOICE_VECTORISED void AmpModule::render(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    const double openness =
        expression(p["pNoteSlide"], p["pSlideToAmp"]) * expression(p["pNotePress"], p["pPressToAmp"]);

    Signal level, gain;
    // The neutral amount is added here and the LFO taken off below: with pLFOToAmp at 10, an LFO
    // of 1 gives 0.62 - 10 = -9.38 dB, and an LFO of 0 gives 0.62 dB more.
    level.compute(frames, [&](auto i) {
        return in[kVelocity].times(p["pVelocityToAmp"], i) + in[kPitch].times(p["pKeyToAmp"], i) +
               p["pLevel"] + kNeutralLfo * p["pLFOToAmp"];
    });
    for (Side side : kSides) {
        // Both sides use the same gain buffer, so a side's output must be computed before the next
        // side refills it.
        gain.compute(frames, [&](auto i) {
            return decibelsToGain(level[i] - in[kLfo + side].times(p["pLFOToAmp"], i));
        });
        out[side].compute(frames,
                          [&](auto i) { return in[kSound + side][i] * in[kEnv1][i] * openness * gain[i]; });
    }
}

}  // namespace KIVO::voice
