#pragma once

#include <numbers>

#include "modules/ports.h"
#include "modules/vector_math.h"

namespace KIVO::voice {

/// One trapezoidal state-variable filter for both sides, which run in the two lanes of one vector.
class SvfStage {
public:
    /// The output as a weighted sum of the input, the band-pass and the low-pass.
    struct Mix {
        double input, band, low;
    };

    /// What a stage takes for one pass: `gain` comes from `gainFor`, and `damping` is 1 / Q.
    struct Pass {
        SvfStage* stage;
        const Stereo<Signal>* gain;
        double damping;
        Mix mix;
    };

    /// The integrators' gain for a cutoff, which is held between 10 Hz and 0.45 of the sample rate.
    static double gainFor(double cutoff, double sampleRate) {
        return tangent(clamp(cutoff, 10, 0.45 * sampleRate) * safeDivide(std::numbers::pi, sampleRate));
    }

    /// Runs the stages in series, all in one loop: each takes the output of the one before it at once, and
    /// their chains of states overlap. `in` may be `out`.
    template <size_t N>
    static void runInSeries(const std::array<Pass, N>& passes, const Stereo<const Signal*>& in,
                            const Outputs& out, size_t frames) {
        std::array<Lanes, N> s1, s2;
        std::array<double, N> damping;
        std::array<Mix, N> mix;
        for (size_t n = 0; n < N; ++n) {
            s1[n] = passes[n].stage->s1_, s2[n] = passes[n].stage->s2_;
            damping[n] = passes[n].damping, mix[n] = passes[n].mix;
        }
        Samples &left = out[kLeft].overwrite(frames), &right = out[kRight].overwrite(frames);
        for (size_t i = 0; i < frames; ++i) {
            Lanes y = {(*in[kLeft])[i], (*in[kRight])[i]};
            for (size_t n = 0; n < N; ++n) {
                const Stereo<Signal>& gain = *passes[n].gain;
                const Lanes g = {gain[kLeft][i], gain[kRight][i]};
                y = step(g, damping[n], mix[n], y, s1[n], s2[n]);
            }
            left[i] = y[kLeft], right[i] = y[kRight];
        }
        for (size_t n = 0; n < N; ++n) passes[n].stage->s1_ = s1[n], passes[n].stage->s2_ = s2[n];
    }

    /// Clears a side whose state is no longer finite.
    void recover() {
        for (Side side : kSides) {
            if (!std::isfinite(s1_[side] + s2_[side])) s1_[side] = s2_[side] = 0;
        }
    }

private:
    using Lanes = double __attribute__((vector_size(16)));

    /// One frame of input `x`: the output, after which the states are those of the next frame.
    static Lanes step(Lanes g, double damping, const Mix& mix, Lanes x, Lanes& s1, Lanes& s2) {
        // The states' steps, multiplied out so that as little as possible has to wait for the last one.
        const Lanes b = 2 * g / ((damping + g) * g + 1), rest = x - s2;
        const Lanes next1 = b * rest + (1 - b * (damping + g)) * s1;
        const Lanes next2 = b * g * rest + (b * s1 + s2);
        const Lanes y = mix.input * x + mix.band / 2 * (s1 + next1) + mix.low / 2 * (s2 + next2);
        s1 = next1, s2 = next2;
        return y;
    }

    Lanes s1_{}, s2_{};
};

}  // namespace KIVO::voice
