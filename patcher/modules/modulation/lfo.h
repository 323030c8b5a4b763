#pragma once

#include "modules/module.h"
#include "modules/random.h"
#include "modules/semitone_factors.h"

namespace KIVO::voice {

/// A stereo oscillator with five periodic and two random shapes. Its first two outputs modulate the grain
/// modules and the filter; the other two, between 0 and 1, are what the amplifier takes off its level.
class LfoModule : public Module {
public:
    LfoModule();

    void initializeObjects() override;
    void allocateDataRefs() override;
    void perform(const Inputs& in, const Outputs& out, size_t frames) override {
        kode_07_perform(in, out, frames);
    }

    /// [audio] Whether any module takes in the wave. Until it is told otherwise, the LFO takes it that one
    /// does.
    void setHeard(bool heard) { heard_ = heard; }

private:
    /// Two generators make the random value of both sides: one what they share, one how they differ.
    struct RandomPair {
        Stereo<double> next(double stereo);

        Xoshiro256 common, apart;
    };

    void kode_07_perform(const Inputs& in, const Outputs& out, size_t frames);
    void bindViews() override { bind(sinusView_, kCosineTable); }
    void recover() override;

    void rateOffset(const Inputs& in, Signal& semitones, size_t frames);
    void phaseIncrement(const Inputs& in, Signal& increment, size_t frames);
    void advancePhase(const Inputs& in, const Signal& increment, Signal& phase, size_t frames);
    void periodicWave(const Signal& phase, Side side, Signal& wave, size_t frames) const;
    void randomWave(const Signal& phase, const Signal& increment, Stereo<Signal>& wave, size_t frames);
    void modulationDepth(const Inputs& in, Signal& depth, size_t frames) const;
    void keepLastValue(const Signal& phase, const Outputs& out, size_t frames);

    Float64View sinusView_;
    TriggeredDraw rateRandom_;
    SemitoneFactors rateFactor_;
    Signal rateMultiplier_;  ///< Kept from pass to pass, so that a steady one is not written again.
    RandomPair holdRandom_, glideRandom_;
    double phaseIncrement_ = 0;  ///< Cycles per sample.
    double syncIncrement_ = 0;   ///< The last one that synced mode took.
    double lfoPhase_ = 0;
    double lastQuarter_ = 0;  ///< The random shapes draw when the phase in its quarter falls below this.
    Stereo<double> value_{}, target_{};
    bool heard_ = true;
};

}  // namespace KIVO::voice
