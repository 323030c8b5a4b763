#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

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

    /// [audio] Makes `*factors[k]` `scale` times the factor of the sum `sum(k, i)` for one pass. `sum` is a
    /// formula as `Signal::compute` takes one, with the number of the sum first.
    template <size_t N, typename Sum>
    void compute(const std::array<Signal*, N>& factors, double scale, size_t frames, Sum sum) {
        const size_t atOne = moved_ ? 0 : framesAtZero<N>(frames, sum);
        moved_ = atOne < frames;
        for (size_t k = 0; k < N; ++k) {
            if (atOne == frames) {
                factors[k]->hold(frames, scale);
                continue;
            }
            factors[k]->compute(frames, [&](auto i) { return scale * semitonesToRatio(sum(k, i)); });
            if (atOne > 0) std::fill_n(factors[k]->overwrite(frames).begin(), atOne, scale);
        }
    }

private:
    /// The frames at the start of the pass in which every sum is 0. NaN counts as a move.
    template <size_t N, typename Sum>
    static size_t framesAtZero(size_t frames, Sum sum) {
        const auto allZeroAt = [&](size_t i) {
            for (size_t k = 0; k < N; ++k) {
                if (sum(k, i) != 0) return false;
            }
            return true;
        };
        bool steady = true;
        for (size_t k = 0; k < N; ++k) sum(k, Signal::Probe{steady});
        if (steady) return allZeroAt(0) ? frames : 0;
        size_t i = 0;
        while (i < frames && allZeroAt(i)) ++i;
        return i;
    }

    bool moved_ = false;
};

}  // namespace KIVO::voice
