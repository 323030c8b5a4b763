#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "modules/conversions.h"
#include "modules/pass_signal.h"

namespace KIVO::voice {

/// The factors 2^(s/12) of sums of semitones that a module works out together, as it caches them: exactly
/// 1 until a sum first leaves 0, and from then on `semitonesToRatio` of each sum, even of one that is back
/// at 0. There the factor is a hair above 1, which is enough to move a grain's restart by a sample or to
/// tip a rounding.
class SemitoneFactors {
public:
    /// [main] The sums start again at 0, with factors of exactly 1.
    void restart() { moved_ = false; }

    /// [audio] `*factors[k]` is `scale` times the factor of `sums[k]`, for one pass.
    void compute(std::span<const Signal> sums, std::span<Signal* const> factors, double scale,
                 size_t frames) {
        const size_t atOne = moved_ ? 0 : framesAtZero(sums, frames);
        moved_ = atOne < frames;
        for (size_t k = 0; k < sums.size(); ++k) {
            Signal& factor = *factors[k];
            if (atOne == frames) {
                factor.hold(frames, scale);
                continue;
            }
            factor.compute(frames, [&](auto i) { return scale * semitonesToRatio(sums[k][i]); });
            if (atOne > 0) std::fill_n(factor.overwrite(frames).begin(), atOne, scale);
        }
    }

private:
    /// The frames at the start of the pass in which every sum is 0. NaN counts as a move.
    static size_t framesAtZero(std::span<const Signal> sums, size_t frames) {
        const auto allZeroAt = [&](size_t i) {
            return std::all_of(sums.begin(), sums.end(), [i](const Signal& sum) { return sum[i] == 0; });
        };
        const bool steady =
            std::all_of(sums.begin(), sums.end(), [](const Signal& s) { return s.isSteady(); });
        if (steady) return allZeroAt(0) ? frames : 0;
        size_t i = 0;
        while (i < frames && allZeroAt(i)) ++i;
        return i;
    }

    bool moved_ = false;
};

}  // namespace KIVO::voice
