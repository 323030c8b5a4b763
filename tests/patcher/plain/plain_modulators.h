/*
 * Computes the envelopes and the LFO of a voice, one sample per tick. Envelope::tick() returns its
 * level for the caller to store, while Lfo::tick() writes s.lfo and s.tremolo itself. The LFO
 * takes s.env2 into its rate and depth, so that field has to hold this sample's value before the
 * LFO ticks. Both classes advance their state on each call, so a second call for the same sample
 * would run them too fast.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "plain_module.h"

namespace plain {

class Envelope : Module {
public:
    /// A fast tail releases twice as fast below -60 dB.
    enum Tail { FastTail, EvenTail };

    Envelope(Context& context, std::string idPrefix, Tail tail)
        : Module(context, std::move(idPrefix)), tail_(tail) {}

    double tick(const Signals& s) {
        const double speed = noteToHertz(keyToRates_ * s.note) / kHertzAtNoteZero;
        double release = coefficient(release_) * speed;
        if (tail_ == FastTail && level_ < 0.001) release += release;

        if (s.trigger > 0) {
            attacking_ = true;
            // The shortest attacks start at full level. Longer ones start from 0, even if the last
            // note is still sounding.
            level_ = attack_ < 0.11 ? 1 : 0;
        }
        // A gate that closes during the attack leads to the other branch but leaves attacking_
        // set, so if it reopens without a trigger the rise goes on from the level reached.
        if (attacking_ && s.gate > 0) {
            level_ += divideOrZero(1, samples(attack_)) * speed;
            if (level_ > 1) {
                level_ = 1;
                attacking_ = false;
            }
        } else {
            // The gate blends two moves: at 1 the level decays towards sustain_, at 0 it releases
            // towards 0, and values between mix both the rates and the targets.
            const double blend = (1 - s.gate) * release + s.gate * (coefficient(decay_) * speed);
            // Key tracking can push the rate far above 1: note 120 at full weight multiplies it by
            // about 1024. The limit makes the level land on its target instead of overshooting.
            level_ -= limit(blend, 0, 1) * (level_ - s.gate * sustain_);
        }
        return level_;
    }

private:
    double samples(double milliseconds) const { return milliseconds * (rate() * 0.001); }

    /// Of a one-pole that falls by 60 dB in the given time.
    double coefficient(double milliseconds) const {
        // At 44100 a time of 10 ms is 441 samples and gives about 0.0155; 441 such steps leave
        // 0.001 of the distance.
        const double n = samples(milliseconds);
        return n == 0 ? 0 : 1 - powerOrZero(0.001, 1 / n);
    }

    Value keyToRates_ = parameter("pKeyToRates", 0, 1);
    Value attack_ = parameter("pAttack", 0.1, 60000.1);
    [[maybe_unused]] Value press_ = parameter("pNotePress", 0, 1);
    Value decay_ = parameter("pDecay", 10, 60000);
    [[maybe_unused]] Value slide_ = parameter("pNoteSlide", 0, 1);
    Value sustain_ = parameter("pSustain", 0, 1);
    [[maybe_unused]] Value bend_ = parameter("pNotePB", -1, 1);
    Value release_ = parameter("pRelease", 10, 90000);

    Tail tail_;
    bool attacking_ = false;
    double level_ = 0;
};

class Lfo : Module {
public:
    using Module::Module;

    void tick(Signals& s) {
        if (s.trigger > 0) {
            rateRandom_ = rateGenerator_.draw();
            // Start phase 0 lets the LFO run on through the trigger; 1, 2 and 3 restart it at 0,
            // 0.25 and 0.5 of a cycle.
            if (startPhase_ > 0) phase_ = (startPhase_ - 1) * 0.25;
        }
        updateIncrement(s);
        phase_ = fraction(phase_ + increment_);

        if (shape_ == 0 || shape_ == 1 || shape_ == 2 || shape_ == 3 || shape_ == 4) {
            // The sides are shifted in opposite directions. The 1 on the right keeps the sum from
            // going negative, as fraction() would keep the sign.
            value_ = {wave(fraction(phase_ + stereo_)), wave(fraction(phase_ + 1 - stereo_))};
        } else if (shape_ == 5) {
            if (crossedQuarter()) value_ = drawPair(holdA_, holdB_);
        } else {
            glide();
        }

        // The small term prevents a division by 0. With no quantisation the steps are a millionth
        // wide.
        const double step = quantisation_ + 0.000001;
        const double scale = depth(s);
        for (Side side : kSides) {
            const double y = std::round(value_[side] / step) * step;
            s.lfo[side] = y * scale * amount_;
            // The lowest LFO value gives the most tremolo: a y of 1 gives 0 and -1 gives the full
            // depth. Here toAmp_ only switches it on.
            s.tremolo[side] = toAmp_ == 0 ? 0 : (1 - y) * 0.5 * scale * amount_;
        }
    }

private:
    enum TimeMode { Free, Synced, Ratio };
    bool inMode(TimeMode mode) const { return timeMode_ == static_cast<double>(mode); }

    /// Between two time modes the increment stays as it was.
    void updateIncrement(const Signals& s) {
        const double semitones = keyToRate_ * s.note + velocityToRate_ * s.velocity + pressToRate_ * press_ +
                                 slideToRate_ * slide_ + bendToRate_ * bend_ + env2ToRate_ * s.env2 +
                                 randomToRate_ * rateRandom_;
        multiplier_.wakeIf(semitones != 0);
        const double multiplier = multiplier_.of(semitones);
        const double period = divideOrZero(1, rate());

        if (inMode(Free)) {
            increment_ = multiplier * freeRate_ * period;
        } else if (inMode(Synced)) {
            const double divisor = limit(std::round(divideOrZero(beatTime_, multiplier)), 1, 32);
            // Taken over only on a sync, so a new tempo or divisor waits for the next one. In this
            // mode the LFO stands still until the first.
            if (s.sync > 0) syncedIncrement_ = globalTime_ / divisor * period;
            increment_ = syncedIncrement_;
        } else if (inMode(Ratio)) {
            increment_ = noteToHertz(semitones + 60) * ratio_ * period;
        }
    }

    double depth(const Signals& s) const {
        const double decibels = s.note * 0.28 * keyToAmount_ + s.velocity * 0.18 * velocityToAmount_;
        const double press = 1 - (1 - press_) * pressToAmount_;
        const double slide = 1 - (1 - slide_) * slideToAmount_;
        // The negative weight is added back on, which inverts the envelope: at -1 the factor is 1
        // - s.env2.
        const double envelope = 1 - (1 - s.env2) * env2ToAmount_ + (env2ToAmount_ < 0 ? env2ToAmount_ : 0);
        return envelope * (std::pow(10, decibels * 0.05) * press * slide);
    }

    double wave(double phase) const {
        const bool bipolar = inMode(Ratio);
        if (shape_ == 0) return tableSine(phase);
        if (shape_ == 1) return 4 * std::abs((phase - 0.25) - std::floor(phase - 0.25) - 0.5) - 1;
        if (shape_ == 2) return bipolar ? 2 * phase - 1 : phase;
        if (shape_ == 3) return bipolar ? 1 - 2 * phase : 1 - phase;
        if (phase < 0.5) return 1;
        return bipolar ? -1 : 0;
    }

    /// A cosine table of 16384 entries, read with 14 bits of index and 18 of fraction.
    static double tableSine(double phase) {
        if (std::isnan(phase)) return 0;
        const auto entry = [](std::uint32_t index) { return std::cos((index & 16383) * kPi * 2 / 16384); };
        // Going through a signed integer lets negative phases wrap: phase 0 becomes -0.25 of a
        // cycle, which is index 12288, three quarters into the cosine, where it is 0. NaN has to
        // be caught earlier because it has no integer value.
        const auto fixed =
            static_cast<std::uint32_t>(static_cast<std::int64_t>((phase - 0.25) * 4294967296.0));
        const std::uint32_t index = fixed >> 18;
        return entry(index) + (fixed & 262143) * 3.81471181759574e-6 * (entry(index + 1) - entry(index));
    }

    bool crossedQuarter() {
        // The remainder drops when a quarter is passed: from 0.24 to 0.26 it goes from 0.24 to
        // 0.01. The call also stores it, so a second call in the same sample would find no
        // crossing.
        const double quarter = std::fmod(phase_, 0.25);
        return std::exchange(lastQuarter_, quarter) > quarter;
    }

    Stereo drawPair(Random& forBoth, Random& forDifference) const {
        // At stereo_ 0 both sides get the same value. At 0.25 the common part is 1 - 4 * 0.25 = 0,
        // and the sides are exact opposites.
        const double both = forBoth.draw() * (1 - 4 * stereo_);
        const double difference = forDifference.draw() * 4 * stereo_;
        return {both + difference, both - difference};
    }

    void glide() {
        if (crossedQuarter()) target_ = drawPair(glideA_, glideB_);
        // A quarter cycle lasts 0.25 / increment_ samples, so at slow rates the value covers about
        // 1 - exp(-2.5), or 92 percent, of the way to each target. A g above 1 would overshoot, so
        // the value jumps there instead.
        const double g = 10 * increment_;
        if (g < 0) return;
        for (Side side : kSides) {
            value_[side] = g > 1 ? target_[side] : value_[side] * (1 - g) + target_[side] * g;
        }
    }

    Value keyToRate_ = parameter("pLFOKeyToRate", 0, 1);
    Value keyToAmount_ = parameter("pLFOKeyToAmount", -1, 1);
    Value press_ = parameter("pNotePress", 0, 1);
    Value shape_ = parameter("pShape", 0, 10);
    Value slide_ = parameter("pNoteSlide", 0, 1);
    Value velocityToRate_ = parameter("pLFOVelocityToRate", 0, 100);
    Value freeRate_ = parameter("pRate", 0, 20, 0.5);
    Value velocityToAmount_ = parameter("pLFOVelocityToAmount", -100, 100);
    Value bend_ = parameter("pNotePB", -1, 1);
    Value beatTime_ = parameter("pBeatTime", 1, 32);
    Value pressToAmount_ = parameter("pNotePressToAmount", 0, 1);
    Value pressToRate_ = parameter("pNotePressToRate", -36, 36);
    Value ratio_ = parameter("pRatio", 0, 10);
    Value stereo_ = parameter("pStereo", 0, 1);
    Value slideToAmount_ = parameter("pNoteSlideToAmount", 0, 1);
    Value slideToRate_ = parameter("pNoteSlideToRate", -36, 36);
    Value startPhase_ = parameter("pPhase", 0, 3);
    Value bendToRate_ = parameter("pNotePBToRate", -36, 36);
    Value env2ToAmount_ = parameter("pLFOEnv2ToAmount", -1, 1);
    Value amount_ = parameter("pAmount", 0, 1, 1);
    Value timeMode_ = parameter("pTimeMode", 0, 2);
    Value env2ToRate_ = parameter("pLFOEnv2ToRate", -36, 36);
    Value toAmp_ = parameter("pLFOToAmp", 0, 36);
    Value quantisation_ = parameter("pLFOQuant", 0, 1);
    Value randomToRate_ = parameter("pLFORandToRate", -36, 36);
    Value globalTime_ = parameter("pGlobalTime", 0, 20);

    Random rateGenerator_ = generator();
    Random holdA_ = generator();
    Random holdB_ = generator();
    Random glideA_ = generator();
    Random glideB_ = generator();

    LazyRatio multiplier_;
    double rateRandom_ = 0;
    double increment_ = 0;
    double syncedIncrement_ = 0;
    double phase_ = 0;
    double lastQuarter_ = 0;
    Stereo value_{};
    Stereo target_{};
};

}  // namespace plain
