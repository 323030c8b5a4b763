/*
 * Filters and scales the grain signal of one sample. Filter sends each side of `s.grains` through
 * up to two state-variable stages into `s.filtered`, and Amp multiplies that by the first
 * envelope, the expression controls and a gain in decibels to give `s.out`. Filter therefore has
 * to tick before Amp, and both after the modules that write the envelopes and the LFO. Filter
 * carries its smoothed pitch and its integrators from sample to sample, while Amp computes each
 * sample afresh.
 */
#pragma once

#include <array>
#include <cmath>

#include "plain_module.h"

namespace plain {

class Filter : Module {
public:
    using Module::Module;

    void tick(Signals& s) {
        // The pitch moves only while the first stage is on. With `type1_` at 0, a second stage
        // works at the last pitch reached, which is 0 in a new voice.
        if (type1_ > 0) movePitch(s);
        for (Side side : kSides) {
            double x = s.grains[side];
            // Only the second stage has a band-pass: the first takes that type as one that it does not know.
            const double type1 = type1_ == kBandPass ? kPassThrough : type1_;
            // A type that `run` does not know, such as 0.5 or 2.5, still moves the integrators but
            // returns the input unchanged.
            if (type1_ > 0) x = run(first_[side], x, type1, pitch_[side], resonance1_);
            // Fed with the first stage's result, at a pitch `width_` away from the first's.
            if (type2_ > 0) x = run(second_[side], x, type2_, pitch_[side] + width_, resonance2_);
            s.filtered[side] = x;
        }
    }

private:
    static constexpr double kLowPass = 1, kMixed = 2, kHighPass = 3, kBandPass = 4, kPassThrough = 5;

    struct Integrators {
        double s1 = 0;
        double s2 = 0;
    };

    void movePitch(const Signals& s) {
        const double target =
            pressToFrequency_ * press_ + frequency_ + slideToFrequency_ * slide_ + bendToFrequency_ * bend_;
        // One-pole smoothing, 2 % of the way per sample: towards 60 from 0 it reaches 1.2, then
        // 2.376. Key, velocity and envelopes are added afterwards and so act at once.
        basePitch_ = target * 0.02 + 0.98 * basePitch_;
        const double common = keyToFrequency_ * s.note + velocityToFrequency_ * s.velocity + basePitch_ +
                              env1ToFrequency_ * s.env1 + env2ToFrequency_ * s.env2;
        for (Side side : kSides) {
            // Smoothed before the depth is applied, so a change of `lfoToFrequency_` is not
            // smoothed.
            smoothLfo_[side] = 0.02 * s.lfo[side] + 0.98 * smoothLfo_[side];
            pitch_[side] = smoothLfo_[side] * lfoToFrequency_ + common;
        }
    }

    /// One step of a trapezoidal state-variable filter.
    double run(Integrators& stage, double x, double type, double pitch, double resonance) const {
        // The upper limit keeps the argument of `tan` at 0.45 pi or less, short of its pole at pi
        // / 2.
        const double cutoff = limit(noteToHertz(pitch), 10, 0.45 * rate());
        const double g = std::tan(divideOrZero(cutoff * kPi, rate()));
        const double k = divideOrZero(1, resonance);
        // Solves the feedback loop within the sample, without a delay. With g = 1 and k = 1 it is
        // 1 / 3.
        const double gain = divideOrZero(g, (k + g) * g + 1);

        const double hg = ((x - stage.s2) - (k + g) * stage.s1) * gain;
        const double bg = ((x - stage.s2) * g + stage.s1) * gain;
        const double low = stage.s2 + bg;
        const double band = hg + stage.s1;
        // Both outputs above need the old state, so the integrators move last, each by twice its
        // increment.
        stage.s1 += 2 * hg;
        stage.s2 += 2 * bg;

        if (type == kLowPass) return low;
        if (type == kMixed) return ((x + low) - low * k) - band;
        if (type == kHighPass) return (x - band * k) - low;
        return type == kBandPass ? band : x;
    }

    // Members are initialised in the order of their declaration, so that order is also the order
    // of these ids in `Voice::parameters()`.
    Value type1_ = parameter("pType1", 0, 4);
    Value keyToFrequency_ = parameter("pKeyToFrequency", 0, 1);
    Value type2_ = parameter("pType2", 0, 4);
    Value velocityToFrequency_ = parameter("pVelocityToFrequency", 0, 48);
    Value frequency_ = parameter("pFrequency", 0, 136);
    Value press_ = parameter("pNotePress", 0, 1);
    Value pressToFrequency_ = parameter("pNotePressToFrequency", -48, 48);
    Value width_ = parameter("pWidth", -48, 48);
    Value slide_ = parameter("pNoteSlide", 0, 1);
    Value slideToFrequency_ = parameter("pNoteSlideToFrequency", -48, 48);
    Value resonance1_ = parameter("pResonance1", 0, 7);
    Value resonance2_ = parameter("pResonance2", 0, 7);
    Value bend_ = parameter("pNotePB", -1, 1);
    Value bendToFrequency_ = parameter("pNotePitchBendToFrequency", -48, 48);
    Value lfoToFrequency_ = parameter("pLFOToFrequency", -48, 48);
    Value env1ToFrequency_ = parameter("pEnv1ToFrequency", -60, 60);
    Value env2ToFrequency_ = parameter("pEnv2ToFrequency", -60, 60);

    double basePitch_ = 0;
    Stereo smoothLfo_{};
    Stereo pitch_{};
    std::array<Integrators, 2> first_{};
    std::array<Integrators, 2> second_{};
};

class Amp : Module {
public:
    using Module::Module;

    void tick(Signals& s) const {
        const double expression = factor(slide_, slideToAmp_) * factor(press_, pressToAmp_);
        const double base = velocityToAmp_ * s.velocity + level_ + keyToAmp_ * s.note;
        for (Side side : kSides) {
            const double decibels = (base - lfoToAmp_ * s.tremolo[side]) + 0.062 * lfoToAmp_;
            // Twenty decibels are a factor of 10: a sum of -20 gives 0.1.
            s.out[side] = s.filtered[side] * s.env1 * expression * std::pow(10, decibels * 0.05);
        }
    }

private:
    // Stays within 0 to 1 for controls of 0 to 1. At depth 0.5 a control of 0 gives 0.5 and 1
    // gives 1; at depth -0.5 it is the other way round.
    static double factor(double control, double depth) {
        return depth > 0 ? 1 - (1 - control) * depth : control * depth + 1;
    }

    Value lfoToAmp_ = parameter("pLFOToAmp", 0, 36);
    Value level_ = parameter("pLevel", -60, 6, -12);
    Value press_ = parameter("pNotePress", 0, 1);
    Value keyToAmp_ = parameter("pKeyToAmp", -0.25, 0.25);
    Value slide_ = parameter("pNoteSlide", 0, 1);
    Value velocityToAmp_ = parameter("pVelocityToAmp", 0, 36);
    [[maybe_unused]] Value bend_ = parameter("pNotePB", -1, 1);
    Value pressToAmp_ = parameter("pPressToAmp", -1, 1);
    Value slideToAmp_ = parameter("pSlideToAmp", -1, 1);
};

}  // namespace plain
