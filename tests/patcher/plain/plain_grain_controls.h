/*
 * Turns one sample of the voice's modulation signals into five per-side controls for the grains:
 * pitch ratio, position, size, shape and variation. Each tick() reads note data, envelope 2 and
 * the LFO from Signals and writes one Stereo field back. Position and Size also read s.variation,
 * so Variation has to tick before them if they are to use this sample's value, and envelope 2 and
 * the LFO have to come before all five.
 */
#pragma once

#include <cmath>

#include "plain_module.h"

namespace plain {

class Pitch : Module {
public:
    using Module::Module;

    void tick(Signals& s) {
        // Drawn only on a trigger and then held, so a note keeps one random offset until the next
        // trigger.
        if (s.trigger != 0) random_ = generator_.draw();
        // Each source takes away (1 - source) times its weight, and the losses add up. With
        // envelope and velocity at 0 and both weights at 1 the scale is 1 - 1 - 1 = -1, which
        // swaps the sides; a negative weight widens the spread instead.
        const double spreadScale = 1 - (1 - s.env2) * env2ToSpread_ - (1 - s.velocity) * velocityToSpread_ -
                                   (1 - press_) * pressToSpread_ - (1 - slide_) * slideToSpread_;
        const double note = s.note * keyToPitch_ + (transpose_ + tune_) +
                            (bend_ * bendAmount_ + pressAmount_ * press_) + randomToPitch_ * random_ +
                            s.env2 * env2ToPitch_;
        for (Side side : kSides) {
            const double lfo = s.lfo[side];
            const double spread = (1 + lfoToSpread_ * lfo) * spreadScale * spread_ * (side == Left ? -1 : 1);
            // Below mode 2 the LFO bends the pitch in semitones. In mode 2 it adds hertz,
            // converted to ratio units, so a deep swing can take the ratio below 0: 1 - 0.1223 *
            // 24 is about -1.94, a backward step through the sound.
            s.pitch[side] = timeMode_ < 2 ? noteToRatio(note + lfo * lfoToPitch_ + spread)
                                          : noteToRatio(note + spread) + kRatioPerHertz * lfo * lfoToPitch_;
        }
    }

private:
    Value keyToPitch_ = parameter("pKeyToPitch", 0, 1);
    Value transpose_ = parameter("pTranspose", -24, 24);
    Value velocityToSpread_ = parameter("pVelToSpread", -1, 1);
    Value randomToPitch_ = parameter("pRandomToPitch", 0, 12);
    Value tune_ = parameter("pTune", -1, 1);
    Value press_ = parameter("pNotePress", 0, 1);
    Value pressToSpread_ = parameter("pPressToSpread", 0, 1);
    Value pressAmount_ = parameter("pNotePressAmount", -24, 24);
    Value spread_ = parameter("pSpread", 0, 24);
    Value timeMode_ = parameter("pTimeMode", 0, 2);
    Value slideToSpread_ = parameter("pSlideToSpread", 0, 1);
    Value slide_ = parameter("pNoteSlide", 0, 1);
    Value bend_ = parameter("pNotePB", -1, 1);
    Value bendAmount_ = parameter("pNotePBAmount", 0, 48);
    Value lfoToSpread_ = parameter("pLFOToSpread", -1, 1);
    Value lfoToPitch_ = parameter("pLFOToPitch", -24, 24);
    Value env2ToSpread_ = parameter("pEnv2ToSpread", -1, 1);
    Value env2ToPitch_ = parameter("pEnv2ToPitch", -24, 24);

    Random generator_ = generator();
    double random_ = 0;
};

class Position : Module {
public:
    using Module::Module;

    void tick(Signals& s) {
        const double rateRatio = divideOrZero(fileRate_, rate());
        // One millisecond as a fraction of the sound: 44100 frames at a rate of 44100 last 1000
        // ms, which gives 0.001. An empty sound gives 0.
        const double perMillisecond = divideOrZero(1, divideOrZero(sound().length(), rate()) * 1000);
        const double spreadDepth = globalVariation_ * variationToPosition_ * perMillisecond * rateRatio;
        // Both generators draw on every sample, whatever the weights, so their sequences depend
        // only on the number of ticks. The absolute value makes the scatter push forward only.
        const double spread = std::abs(spreadGenerator_.draw());
        const double offset = offsetGenerator_.draw() * randomToPosition_ + s.note * keyToPosition_ +
                              (s.velocity + 1) * velocityToPosition_;

        const double target =
            position_ + pressToPosition_ * press_ + slideToPosition_ * slide_ + bendToPosition_ * bend_;
        // A trigger of 1 makes hold 0, so start_ jumps to the target. Otherwise it closes 1 -
        // smooth_ of the gap each sample: with 0.9 and a target of 1 it goes 0, 0.1, 0.19.
        const double hold = smooth_ * (1 - s.trigger);
        start_ = target * (1 - hold) + start_ * hold;
        const double base = s.env2 * env2ToPosition_ + start_ + offset;

        const double step = (s.velocity * velocityToScan_ + 1 - velocityToScan_) *
                            (s.env2 * env2ToScan_ + 1 - env2ToScan_) * fadeTo(slide_, slideToScan_) *
                            scanRate_ * rateRatio * divideOrZero(1, sound().length());
        const double key = noteToRatio(keyToScan_ * s.note);

        if (s.trigger > 0) scan_ = {};
        for (Side side : kSides) {
            scan_[side] = bound(scan_[side] + step * (1 + s.lfo[side] * lfoToScan_) * key);
            const double swing = s.lfo[side] * lfoToPosition_;
            const double scatter = s.variation[side] * spread * spreadDepth;
            // Both sides add the same three terms in a different order. Floating-point sums depend
            // on the order, so merging the branches can change the last bits of the result.
            const double sum = side == Left ? swing + base + scatter : scatter + swing + base;
            // The added 1 wraps a small negative sum round to the end: -0.25 becomes 0.75.
            // fraction() keeps the sign, so a total below -1 stays negative.
            s.position[side] = fraction(sum + 1 + scan_[side]);
        }
    }

private:
    // Without the loop the scan stops at scanDistance_, with it the scan wraps: 0.6 over a
    // distance of 0.5 gives 0.5 or 0.1. A looped backward scan runs below 0, as fmod() keeps the
    // sign. A distance of 0 is caught first because fmod() by 0 is NaN.
    double bound(double scan) const {
        if (scanLoop_ <= 0) return limit(scan, 0, scanDistance_);
        return scanDistance_ == 0 ? 0 : std::fmod(scan, scanDistance_);
    }

    Value keyToPosition_ = parameter("pKeyToPosition", 0, 1);
    Value keyToScan_ = parameter("pScanKeyOn", 0, 1);
    Value position_ = parameter("pPosition", 0, 1, 0.5);
    Value scanRate_ = parameter("pScanRate", 0, 4);
    Value velocityToScan_ = parameter("pVelToScan", -1, 1);
    Value velocityToPosition_ = parameter("pVelToPosition", -1, 1);
    Value pressToPosition_ = parameter("pNotePressToPosition", -1, 1);
    Value scanLoop_ = parameter("pScanLoopOn", 0, 1);
    Value press_ = parameter("pNotePress", 0, 1);
    Value scanDistance_ = parameter("pScanDistance", 0, 1);
    Value slide_ = parameter("pNoteSlide", 0, 1);
    Value slideToPosition_ = parameter("pNoteSlideToPosition", -1, 1);
    Value slideToScan_ = parameter("pSlideToScan", 0, 2);
    [[maybe_unused]] Value positionSmooth_ = parameter("pPositionSmooth", 0, 1);
    Value bend_ = parameter("pNotePB", -1, 1);
    Value bendToPosition_ = parameter("pNotePBToPosition", 0, 1);
    Value smooth_ = parameter("pSmooth", 0, 1);
    Value globalVariation_ = parameter("pGlobalVariation", 0, 1);
    Value lfoToPosition_ = parameter("pLFOToPosition", -1, 1);
    Value lfoToScan_ = parameter("pLFOToScan", -2, 2);
    Value variationToPosition_ = parameter("pVariationToPosition", 0, 2000);
    Value env2ToPosition_ = parameter("pEnv2ToPosition", -1, 1);
    Value env2ToScan_ = parameter("pEnv2ToScan", 0, 2);
    Value fileRate_ = parameter("pFileSR", 0, 192000);
    Value randomToPosition_ = parameter("pRandToPosition", 0, 1);

    Random spreadGenerator_ = generator();
    Random offsetGenerator_ = generator();
    double start_ = 0;
    Stereo scan_{};
};

class Size : Module {
public:
    using Module::Module;

    void tick(Signals& s) {
        const double expression = (slide_ * slideToSize_ + press_ * pressToSize_) * 24;
        const double common =
            env2ToSize_ * s.env2 + (keyToSize_ * s.note + velocityToSize_ * s.velocity + expression);
        const double random = generator_.draw();
        Stereo semitones{};
        // The two loops stay apart because both sides share factor_. In a single loop, when only
        // the right side has left 0, the left would be sized before the factor wakes and the right
        // after.
        for (Side side : kSides) {
            semitones[side] =
                s.variation[side] * random * variationToSize_ + common + s.lfo[side] * lfoToSize_;
            factor_.wakeIf(semitones[side] != 0);
        }
        for (Side side : kSides) s.size[side] = grainSize_ * factor_.of(semitones[side]);
    }

private:
    Value keyToSize_ = parameter("pKeyToSize", -1, 1);
    Value grainSize_ = parameter("pGrainSize", 0, 2000);
    Value velocityToSize_ = parameter("pVelToSize", -36, 36);
    Value variationToSize_ = parameter("pVariationToGrain", 0, 36);
    Value press_ = parameter("pNotePress", 0, 1);
    Value pressToSize_ = parameter("pNotePressToSize", -3.6, 3.6);
    Value slide_ = parameter("pNoteSlide", 0, 1);
    Value slideToSize_ = parameter("pNoteSlideToSize", -3.6, 3.6);
    Value lfoToSize_ = parameter("pLFOToSize", -36, 36);
    Value env2ToSize_ = parameter("pEnv2ToSize", -36, 36);

    Random generator_ = generator();
    LazyRatio factor_;
};

class Shape : Module {
public:
    using Module::Module;

    void tick(Signals& s) const {
        const double base =
            s.env2 * env2ToShape_ + (pressToShape_ * press_ + shape_ + slide_ * slideToShape_);
        const Stereo swing = {s.lfo[Left] + s.trigger, s.lfo[Right]};
        // The LFO's swing is scaled by shape_, so it does nothing at shape 0. At 0.5 with full
        // weight, an LFO of -1 takes the shape to 0.
        for (Side side : kSides) s.shape[side] = limit(swing[side] * shape_ * lfoToShape_ + base, 0, 1);
    }

private:
    Value shape_ = parameter("pShape", 0, 1);
    Value press_ = parameter("pNotePress", 0, 1);
    Value slideToShape_ = parameter("pNoteSlideToShape", -1, 1);
    Value slide_ = parameter("pNoteSlide", 0, 1);
    Value pressToShape_ = parameter("pNotePressToShape", -1, 1);
    Value lfoToShape_ = parameter("pLFOToShape", -1, 1);
    Value env2ToShape_ = parameter("pEnv2ToShape", -1, 1);
};

class Variation : Module {
public:
    using Module::Module;

    void tick(Signals& s) const {
        const double opened = limit(1.1 * s.env2 - 0.1, 0, 1);
        // A positive weight lets the envelope open the depth. A negative one turns it over, since
        // the sum becomes 1 - opened * |weight|: at -1 an open envelope gives 0 and a closed one
        // gives 1.
        const double envelope = (1 - (1 - opened) * env2Weight_) + (env2Weight_ < 0 ? env2Weight_ : 0);
        const double depth = fadeTo(0.015 * s.note + 64, keyWeight_) * variation_ *
                             fadeTo(s.velocity, velocityWeight_) * fadeTo(press_, pressWeight_) *
                             fadeTo(slide_, slideWeight_) * envelope;
        // The LFO is shifted by 1 so that an LFO of 0 is neutral. At full weight an LFO of 1
        // doubles the depth, and the limit cuts the result at 1.
        for (Side side : kSides) s.variation[side] = limit(fadeTo(s.lfo[side] + 1, lfoWeight_) * depth, 0, 1);
    }

private:
    Value variation_ = parameter("pVariation", 0, 1);
    Value keyWeight_ = parameter("pKeyToVariation", -1, 1);
    Value velocityWeight_ = parameter("pVelToVariation", 0, 1);
    Value press_ = parameter("pNotePress", 0, 1);
    Value pressWeight_ = parameter("pPressToVariation", 0, 1);
    Value slide_ = parameter("pNoteSlide", 0, 1);
    Value slideWeight_ = parameter("pSlideToVariation", 0, 1);
    Value env2Weight_ = parameter("pEnv2ToVariation", -1, 1);
    Value lfoWeight_ = parameter("pLFOToVariation", -1, 1);
};

}  // namespace plain
