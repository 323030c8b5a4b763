/*
 * Makes a stereo wave from a phase that runs on from pass to pass. Each pass works out the rate
 * first, then the phase it drives, then the depth, and last the wave of each side, which is
 * rounded, scaled by the depth and written as modulation and as attenuation. Members keep the last
 * increment, phase and wave values, from which the next pass goes on. A periodic shape follows
 * from the phase alone and can be skipped while unheard; a random one builds on the frame before.
 */
#include "modules/modulation/lfo.h"

#include <algorithm>
#include <array>

#include "modules/buffer_access.h"
#include "modules/conversions.h"
#include "modules/modulation/lfo_shapes.h"

namespace KIVO::voice {
namespace {

// A row's place is its index, so a row put in the middle moves those after it. pBeatTime starts
// below its range and is clamped to 1.
constexpr ParameterSpec kParameters[] = {
    {"pLFOKeyToRate", 0, 1, 0, "semitones of rate per semitone of Pitch"},
    {"pLFOKeyToAmount", -1, 1, 0, "depth in units of 0.28 dB per semitone of Pitch"},
    kNotePress,
    {"pShape", 0, 10, 0,
     "0 sine, 1 triangle, 2 rising, 3 falling, 4 square, 5 sample and hold, others smooth random"},
    kNoteSlide,
    {"pLFOVelocityToRate", 0, 100, 0, "semitones of rate at full Velocity"},
    {"pRate", 0, 20, 0.5, "Hz, in time mode 0"},
    {"pLFOVelocityToAmount", -100, 100, 0, "depth in units of 0.18 dB at full Velocity"},
    kNotePB,
    {"pBeatTime", 1, 32, 0, "divisor of pGlobalTime, in time mode 1"},
    {"pNotePressToAmount", 0, 1, 0, "how far pressure opens the depth"},
    {"pNotePressToRate", -36, 36, 0, "semitones of rate at full pressure"},
    {"pRatio", 0, 10, 0, "multiple of 261.6 Hz, in time mode 2"},
    {"pStereo", 0, 1, 0,
     "cycles by which the left side leads and the right side lags; spreads the random shapes"},
    {"pNoteSlideToAmount", 0, 1, 0, "how far slide opens the depth"},
    {"pNoteSlideToRate", -36, 36, 0, "semitones of rate at full slide"},
    {"pPhase", 0, 3, 0, "a trigger sets the phase to (this - 1) quarter cycles; at 0 it runs on"},
    {"pNotePBToRate", -36, 36, 0, "semitones of rate at full bend"},
    {"pLFOEnv2ToAmount", -1, 1, 0, "how far Env2 opens (above 0) or closes (below 0) the depth"},
    {"pAmount", 0, 1, 1, "level of all outputs"},
    {"pTimeMode", 0, 2, 0,
     "0 free, 1 synced (follows while the LFO input is above 0), 2 ratio; others hold the rate"},
    {"pLFOEnv2ToRate", -36, 36, 0, "semitones of rate at full Env2"},
    {"pLFOToAmp", 0, 36, 0, "above 0 the LFO reaches the amplifier; the depth is Amp/pLFOToAmp"},
    {"pLFOQuant", 0, 1, 0, "size of the steps to which the wave is rounded"},
    {"pLFORandToRate", -36, 36, 0, "random semitones of rate, drawn at each trigger"},
    {"pGlobalTime", 0, 20, 0, "Hz before the divisor, in time mode 1; not taken from the host's transport"},
};

enum Input { kTrigger, kEnv2, kSync, kPitch, kVelocity, kNumInputs };
// Each right output stands straight after its left one, because perform adds the side to
// kModulation and to kAttenuation.
enum Output { kModulation, kModulationRight, kAttenuation, kAttenuationRight, kNumOutputs };

// The parameters are not rounded: only these exact values choose a mode or a shape.
constexpr double kFree = 0, kSynced = 1, kRatio = 2;
constexpr double kSine = 0, kTriangle = 1, kRising = 2, kFalling = 3, kSquare = 4, kSampleAndHold = 5;

// Keeps the divisor above 0 when pLFOQuant is 0; the wave is then rounded to millionths.
constexpr double kFinestStep = 0.000001;
constexpr double kMiddleC = 60;

// A value between two shapes, such as 2.5, has a fraction and counts as random, so periodicWave
// never meets a shape that none of its branches would write.
bool isPeriodic(double shape) {
    return shape <= kSquare && fraction(shape) == 0;
}

}  // namespace

LfoModule::LfoModule() : Module("LFO", kParameters, kNumInputs, kNumOutputs) {}

void LfoModule::initializeObjects() {
    rateRandom_.seed();
    for (RandomPair* pair : {&holdRandom_, &glideRandom_}) {
        seedAfresh(pair->common);
        seedAfresh(pair->apart);
    }
    rateFactor_.restart();
}

void LfoModule::allocateDataRefs() {
    sinusView_->updateCachedSize();  // the voice has lent it the table
}

VOICE_VECTORISED void LfoModule::kode_07_perform(const Inputs& in, const Outputs& out, size_t frames) {
    const auto p = operands<kParameters>();
    const double step = p["pLFOQuant"] + kFinestStep;

    Signal increment, phase, depth, stepped;
    Stereo<Signal> wave;
    phaseIncrement(in, increment, frames);
    advancePhase(in, increment, phase, frames);
    modulationDepth(in, depth, frames);
    // A NaN would still have to reach the listeners, which multiply by 0.
    if (!heard_ && isPeriodic(p["pShape"]) && phase.isFinite() && depth.isFinite()) {
        // The phase has already moved on, so a wave that is heard again later is still in step.
        // Random shapes run on unheard, because their draws and glide need each frame.
        return keepLastValue(phase, out, frames);
    }
    if (isPeriodic(p["pShape"])) {
        for (Side side : kSides) periodicWave(phase, side, wave[side], frames);
    } else {
        randomWave(phase, increment, wave, frames);
    }

    for (Side side : kSides) {
        // Taken before the rounding. For a random shape this is what carries its last value into
        // the next pass, as randomWave works on a copy.
        value_[side] = wave[side][frames - 1];
        stepped.compute(frames, [&](auto i) { return nearestWhole(wave[side][i] / step) * step; });
        out[kModulation + side].compute(frames, [&](auto i) { return stepped[i] * depth[i]; });
        if (p["pLFOToAmp"] == 0) {
            out[kAttenuation + side].hold(frames, 0);
        } else {
            // A wave of 1 takes nothing off, 0 takes half the depth and -1 all of it. The size of
            // pLFOToAmp plays no part here; it is just a switch.
            out[kAttenuation + side].compute(frames,
                                             [&](auto i) { return (1 - stepped[i]) * 0.5 * depth[i]; });
        }
    }
}

/// Nobody hears the wave, so only its last value is made, from which a change to a random shape starts.
void LfoModule::keepLastValue(const Signal& phase, const Outputs& out, size_t frames) {
    Signal last, wave;
    last.hold(1, phase[frames - 1]);
    wave.hold(1, 0);  // each periodic shape writes over it
    for (Side side : kSides) {
        periodicWave(last, side, wave, 1);
        value_[side] = wave[0];
        out[kModulation + side].hold(frames, 0);
        out[kAttenuation + side].hold(frames, 0);
    }
}

// Adds up all that shifts the rate. The note controls hold for the whole pass and are summed once:
// pNotePressToRate at 12 and pNotePress at 0.5 give 6 semitones.
void LfoModule::rateOffset(const Inputs& in, Signal& semitones, size_t frames) {
    const auto p = operands<kParameters>();
    const double expression = p["pNotePressToRate"] * p["pNotePress"] +
                              p["pNoteSlideToRate"] * p["pNoteSlide"] + p["pNotePBToRate"] * p["pNotePB"];

    Signal random;
    rateRandom_.run(
        in[kTrigger], [](double trigger) { return trigger > 0; }, random, frames);
    semitones.compute(frames, [&](auto i) {
        return in[kPitch].times(p["pLFOKeyToRate"], i) + in[kVelocity].times(p["pLFOVelocityToRate"], i) +
               expression + in[kEnv2].times(p["pLFOEnv2ToRate"], i) + random.times(p["pLFORandToRate"], i);
    });
}

void LfoModule::phaseIncrement(const Inputs& in, Signal& increment, size_t frames) {
    const auto p = operands<kParameters>();
    const double perSample = safeDivide(1, getSampleRate());

    Signal offset, synced;
    rateOffset(in, offset, frames);
    rateFactor_.compute(std::array{&rateMultiplier_}, 1, frames, [&](size_t, auto i) { return offset[i]; });
    if (p["pTimeMode"] == kFree) {
        increment.compute(frames, [&](auto i) { return rateMultiplier_[i] * p["pRate"] * perSample; });
    } else if (p["pTimeMode"] == kSynced) {
        synced.compute(frames, [&](auto i) {
            // The offset moves the divisor, so the rate changes in whole steps: with pBeatTime at
            // 4, 12 semitones up give 2, while 1 semitone gives 3.78, which rounds back to 4. The
            // clamp below also catches a divisor that rounds to 0.
            const double divisor = nearestWhole(safeDivide(p["pBeatTime"], rateMultiplier_[i]));
            return p["pGlobalTime"] / clamp(divisor, 1, 32) * perSample;
        });
        // Has a memory of its own, so a return to synced mode with the input at 0 takes up the
        // last synced rate, not that of the mode in between.
        increment.follow(frames, syncIncrement_,
                         [&](double before, auto i) { return in[kSync][i] > 0 ? synced[i] : before; });
    } else if (p["pTimeMode"] == kRatio) {
        increment.compute(
            frames, [&](auto i) { return noteToFrequency(offset[i] + kMiddleC) * p["pRatio"] * perSample; });
    } else {
        increment.hold(frames, phaseIncrement_);
    }
    // A time mode that is none of the three, such as 0.5, reads this in the next pass and so holds
    // the rate.
    phaseIncrement_ = increment[frames - 1];
}

void LfoModule::advancePhase(const Inputs& in, const Signal& increment, Signal& phase, size_t frames) {
    const double reset = operands<kParameters>()["pPhase"];
    const bool resets = reset > 0 && in[kTrigger].mayBeAbove(0);  // if not, the loop need not look
    phase.follow(frames, lfoPhase_, [&](double before, auto i) {
        if (resets && in[kTrigger][i] > 0) [[unlikely]] {
            // At pPhase 2 the phase starts from 0.25, plus this frame's increment as in any other
            // frame.
            return fraction((reset - 1) * 0.25 + increment[i]);
        }
        const double next = before + increment[i];
        if (next < 1) [[likely]] {
            return next;  // no increment is negative
        }
        return fraction(next);
    });
}

void LfoModule::periodicWave(const Signal& phase, Side side, Signal& wave, size_t frames) const {
    const auto p = operands<kParameters>();
    const double shape = p["pShape"], bottom = p["pTimeMode"] == kRatio ? -1 : 0;
    // With pStereo at 0.25, a phase of 0.1 is read at 0.35 on the left and 0.85 on the right, half
    // a cycle apart. The whole turn keeps the right side's sum from falling below 0 when the lag
    // exceeds the phase.
    const double turn = side == kLeft ? 0 : 1, lead = side == kLeft ? p["pStereo"] : -p["pStereo"];

    Signal at;
    at.compute(frames, [&](auto i) { return fraction(phase[i] + turn + lead); });
    if (shape == kSine) sineWave(sinusView_->data, at, wave, frames);
    if (shape == kTriangle) wave.compute(frames, [&](auto i) { return triangleWave(at[i]); });
    if (shape == kRising) wave.compute(frames, [&](auto i) { return risingRamp(at[i], bottom); });
    if (shape == kFalling) wave.compute(frames, [&](auto i) { return fallingRamp(at[i], bottom); });
    if (shape == kSquare) wave.compute(frames, [&](auto i) { return squareWave(at[i], bottom); });
}

Stereo<double> LfoModule::RandomPair::next(double stereo) {
    // At 0 both sides get the common draw alone; at 0.125 each draw counts by half; at 0.25 the
    // common one drops out and the sides mirror each other.
    const double shared = common.draw() * (1 - 4 * stereo), difference = apart.draw() * 4 * stereo;
    return {shared + difference, shared - difference};
}

/// Four draws a cycle, held or approached.
void LfoModule::randomWave(const Signal& phase, const Signal& increment, Stereo<Signal>& wave,
                           size_t frames) {
    const auto p = operands<kParameters>();
    const bool holds = p["pShape"] == kSampleAndHold;

    Signal quarter;
    quarter.compute(frames, [&](auto i) { return safemod(phase[i], 0.25); });
    Samples &left = wave[kLeft].overwrite(frames), &right = wave[kRight].overwrite(frames);
    Stereo<double> value = value_;
    for (size_t i = 0; i < frames; ++i) {
        // The phase in its quarter falls when a quarter ends, as from 0.24 to 0.01, but also when
        // a trigger sets it back, so a reset can draw too.
        if (lastQuarter_ > quarter[i]) [[unlikely]] {
            if (holds) value = holdRandom_.next(p["pStereo"]);
            if (!holds) target_ = glideRandom_.next(p["pStereo"]);
        }
        lastQuarter_ = quarter[i];
        if (!holds) {
            // Tied to the rate, so that a slow glide keeps its form at any speed: over a quarter
            // cycle the shares add up to 2.5, which covers about 92 percent of the way. From an
            // increment of 0.1 on, the value jumps to its target.
            const double share = clamp(10 * increment[i], 0, 1);
            for (Side side : kSides) value[side] = value[side] * (1 - share) + target_[side] * share;
        }
        left[i] = value[kLeft], right[i] = value[kRight];
    }
}

void LfoModule::modulationDepth(const Inputs& in, Signal& depth, size_t frames) const {
    const auto p = operands<kParameters>();
    const double base = p["pAmount"] * weighted(p["pNotePress"], p["pNotePressToAmount"]) *
                        weighted(p["pNoteSlide"], p["pNoteSlideToAmount"]);
    // Keeps the envelope's factor between 0 and 1 while Env2 is. At pLFOEnv2ToAmount 0.5 it climbs
    // from 0.5 to 1 with the envelope; at -0.5 it drops from 1 to 0.5.
    const double atZeroEnvelope = 1 - std::max(p["pLFOEnv2ToAmount"], 0.0);

    Signal gain;
    gain.compute(frames, [&](auto i) {
        return decibelsToGain(in[kPitch].times(0.28 * p["pLFOKeyToAmount"], i) +
                              in[kVelocity].times(0.18 * p["pLFOVelocityToAmount"], i));
    });
    depth.compute(frames, [&](auto i) {
        return (atZeroEnvelope + in[kEnv2].times(p["pLFOEnv2ToAmount"], i)) * gain[i] * base;
    });
}

// The next passes build on these, so a NaN left in one of them could come back in each pass that
// follows.
void LfoModule::recover() {
    resetIfNotFinite(phaseIncrement_, syncIncrement_, lfoPhase_, lastQuarter_, value_[kLeft], value_[kRight]);
}

}  // namespace KIVO::voice
