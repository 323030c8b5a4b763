#pragma once

#include "modules/pass_signal.h"

namespace KIVO::voice {

/// The recurrence y -= coefficient × (y - target) for a whole pass at once. It keeps the share of the way
/// that is covered after each frame, so no sample has to wait for the one before it.
class OnePoleGlide {
public:
    void run(double from, double target, double coefficient, Signal& out, size_t frames) {
        if (coefficient != coefficient_) tabulate(coefficient);
        const double distance = from - target;
        if (from - covered_[frames - 1] * distance == from) return out.hold(frames, from);

        Samples& samples = out.overwrite(frames);
        VOICE_INDEPENDENT_ROUNDS
        for (size_t i = 0; i < frames; ++i) samples[i] = from - covered_[i] * distance;
    }

private:
    void tabulate(double coefficient) {
        coefficient_ = coefficient;
        double covered = 0;
        for (double& share : covered_) share = covered += coefficient * (1 - covered);
    }

    double coefficient_ = 0;
    Samples covered_{};
};

}  // namespace KIVO::voice
