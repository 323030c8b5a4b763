#pragma once

#include <array>

#include "modules/modulation/one_pole_glide.h"
#include "modules/module.h"

namespace KIVO::voice {

/// Env1 and Env2: a linear attack started by Trigger, then a one-pole decay to the sustain level while Gate
/// is up and a one-pole release when it falls. The key scales all three rates.
class EnvelopeModule : public Module {
public:
    /// What the release does below -60 dB. Env1, which is the voice's loudness, hurries to silence.
    enum class Tail { Plain, TwiceAsFast };

    EnvelopeModule(const char* name, Tail tail);

    void perform(const Inputs& in, const Outputs& out, size_t frames) override { render(in, out, frames); }

private:
    /// Per sample, before the key scales them.
    struct Rates {
        double attackIncrement = 0, decayCoeff = 0, releaseCoeff = 0;
    };

    void render(const Inputs& in, const Outputs& out, size_t frames);
    void recover() override { resetIfNotFinite(envLevel_); }

    void updateRates();
    double coefficient(double level, double gate, double keyFactor) const;
    bool glide(const Inputs& in, const Signal& keyFactor, Signal& out, size_t frames);
    void step(const Inputs& in, const Signal& keyFactor, Signal& out, size_t frames);

    Tail tail_;
    std::array<double, 4> ratesMadeFor_{};  ///< The three times and the sample rate.
    Rates rates_;
    bool attacking_ = false;
    double envLevel_ = 0;
    OnePoleGlide glide_;
};

}  // namespace KIVO::voice
