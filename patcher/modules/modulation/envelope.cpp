/*
 * Turns Gate and Trigger into an envelope level, one value per sample. Rates are derived from the
 * times and the sample rate, then scaled by the key. Each pass is first tried as a single smooth
 * glide; if it holds an attack, a changing input or a change of rate, it is computed again sample
 * by sample. The last level of a pass is where the next one begins.
 */
#include "modules/modulation/envelope.h"

#include "modules/conversions.h"

namespace KIVO::voice {
namespace {

constexpr ParameterSpec kParameters[] = {
    {"pKeyToRates", 0, 1, 0, "how far the rates follow Pitch; at 1 they double every octave"},
    {"pAttack", 0.1, 60000.1, 0, "ms from 0 to 1; instant below 0.11"},
    kNotePress,
    {"pDecay", 10, 60000, 0, "ms in which the distance to the sustain level falls by 60 dB"},
    kNoteSlide,
    {"pSustain", 0, 1, 0, "level while Gate is 1"},
    kNotePB,
    {"pRelease", 10, 90000, 0, "ms in which the level falls by 60 dB"},
};

enum Input { kGate, kTrigger, kPitch, kNumInputs };

constexpr double kInstantAttack = 0.11;  // ms
constexpr double kMinus60Decibels = 0.001;

// Finds the share c for which (1 - c) to the power of `samples` is 0.001. A time of 10 ms at 48000
// Hz is 480 samples and gives about 0.0143. Zero samples give 0, which leaves the level where it
// is.
double coefficientForFallIn(double samples) {
    return samples == 0 ? 0 : 1 - finiteOr(std::pow(kMinus60Decibels, 1 / samples), 0);
}

}  // namespace

EnvelopeModule::EnvelopeModule(const char* name, Tail tail)
    : Module(name, kParameters, kNumInputs, 1), tail_(tail) {}

VOICE_VECTORISED void EnvelopeModule::render(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    updateRates();

    Signal keyFactor;
    keyFactor.compute(
        frames, [&](auto i) { return noteToFrequency(in[kPitch].times(p["pKeyToRates"], i)) / kNoteZeroHz; });
    // The fallback starts from envLevel_ again, so it may be updated only after both attempts.
    // Reading the last sample needs a pass of at least one frame.
    if (!glide(in, keyFactor, out[0], frames)) step(in, keyFactor, out[0], frames);
    envLevel_ = out[0][frames - 1];
}

void EnvelopeModule::updateRates() {
    const auto p = operands<kParameters>();
    const std::array wanted = {p["pAttack"], p["pDecay"], p["pRelease"], getSampleRate()};
    // Skips the costly powers while the times and the sample rate are unchanged.
    if (wanted == ratesMadeFor_) return;

    const double samplesPerMillisecond = getSampleRate() * 0.001;
    rates_ = {.attackIncrement = safeDivide(1, p["pAttack"] * samplesPerMillisecond),
              .decayCoeff = coefficientForFallIn(p["pDecay"] * samplesPerMillisecond),
              .releaseCoeff = coefficientForFallIn(p["pRelease"] * samplesPerMillisecond)};
    ratesMadeFor_ = wanted;
}

/// A gate between 0 and 1 blends decay and release. The blend is held between 0 and 1, so that the level
/// moves toward its target and never past it: above 1 a high key would overshoot, and a gate above 1 or
/// below 0 can make the blend negative, and either would run away.
double EnvelopeModule::coefficient(double level, double gate, double keyFactor) const {
    // The doubling applies to the release alone, so a decay toward a very low sustain level keeps
    // its speed.
    const double haste = tail_ == Tail::TwiceAsFast && level < kMinus60Decibels ? 2 : 1;
    const double release = haste * rates_.releaseCoeff * keyFactor, decay = rates_.decayCoeff * keyFactor;
    return clamp((1 - gate) * release + gate * decay, 0, 1);
}

/// Plays a pass that is one stretch of decay or release. Answers false for any other.
bool EnvelopeModule::glide(const Inputs& in, const Signal& keyFactor, Signal& out, size_t frames) {
    const double gate = in[kGate][0];
    if (!in[kGate].isSteady() || !in[kTrigger].isSteady() || !keyFactor.isSteady()) return false;
    // A held gate does not rule out an attack still under way, which is linear and must go through
    // step.
    if (in[kTrigger][0] > 0 || (attacking_ && gate > 0)) return false;

    const double atStart = coefficient(envLevel_, gate, keyFactor[0]);
    glide_.run(envLevel_, gate * operands<kParameters>()["pSustain"], atStart, out, frames);
    // The glide used one coefficient throughout. The level moves one way, so equal coefficients at
    // both ends mean it did not cross the -60 dB point where the release may double; otherwise the
    // pass is refused.
    return coefficient(out[frames - 1], gate, keyFactor[0]) == atStart;
}

void EnvelopeModule::step(const Inputs& in, const Signal& keyFactor, Signal& out, size_t frames) {
    const auto p = operands<kParameters>();
    Samples& samples = out.overwrite(frames);
    double level = envLevel_;
    for (size_t i = 0; i < frames; ++i) {
        const double gate = in[kGate][i], before = level;
        if (in[kTrigger][i] > 0) {
            attacking_ = true;
            // A retrigger restarts from 0 even if the level is still high. An instant attack
            // begins at 1, and the increment below then normally carries it over 1 and ends the
            // attack in the same sample.
            level = p["pAttack"] < kInstantAttack ? 1 : 0;
        }
        // If the gate falls during an attack, the level releases but attacking_ stays set, so a
        // gate that rises again resumes the climb without a new trigger.
        if (attacking_ && gate > 0) {
            level += rates_.attackIncrement * keyFactor[i];
            if (level > 1) [[unlikely]] {
                level = 1;
                attacking_ = false;
            }
        } else {
            // The target is gate times sustain: gate 0.5 and sustain 0.8 aim at 0.4, and from
            // level 1 a coefficient of 0.01 gives 0.994.
            level -= coefficient(before, gate, keyFactor[i]) * (level - gate * p["pSustain"]);
        }
        samples[i] = level;
    }
}

}  // namespace KIVO::voice
