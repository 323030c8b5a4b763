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

    /// The integrators' gain for a cutoff, which is held between 10 Hz and 0.45 of the sample rate.
    static double gainFor(double cutoff, double sampleRate) {
        return tangent(clamp(cutoff, 10, 0.45 * sampleRate) * safeDivide(std::numbers::pi, sampleRate));
    }

    /// `gain` comes from `gainFor`; `damping` is 1 / Q. `in` may be `out`.
    void run(const Stereo<const Signal*>& in, const Stereo<Signal>& gain, double damping, Mix mix,
             const Outputs& out, size_t frames) {
        Samples &left = out[kLeft].overwrite(frames), &right = out[kRight].overwrite(frames);
        Lanes s1 = s1_, s2 = s2_;
        for (size_t i = 0; i < frames; ++i) {
            const Lanes x = {(*in[kLeft])[i], (*in[kRight])[i]}, g = {gain[kLeft][i], gain[kRight][i]};
            // The states' steps, multiplied out so that as little as possible has to wait for the last one.
            const Lanes b = 2 * g / ((damping + g) * g + 1), rest = x - s2;
            const Lanes next1 = b * rest + (1 - b * (damping + g)) * s1;
            const Lanes next2 = b * g * rest + (b * s1 + s2);
            const Lanes y = mix.input * x + mix.band / 2 * (s1 + next1) + mix.low / 2 * (s2 + next2);
            s1 = next1, s2 = next2;
            left[i] = y[kLeft], right[i] = y[kRight];
        }
        s1_ = s1, s2_ = s2;
    }

    /// Clears a side whose state is no longer finite.
    void recover() {
        for (Side side : kSides) {
            if (!std::isfinite(s1_[side] + s2_[side])) s1_[side] = s2_[side] = 0;
        }
    }

private:
    using Lanes = double __attribute__((vector_size(16)));

    Lanes s1_{}, s2_{};
};

}  // namespace KIVO::voice
