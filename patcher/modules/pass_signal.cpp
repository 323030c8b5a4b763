#include "modules/pass_signal.h"

namespace KIVO::voice {

VOICE_VECTORISED void Signal::load(const double* source, size_t frames) {
    std::uint64_t differences = 0;
    // Four vectors a round: the test is all that the inputs of a steady pass cost.
#pragma GCC unroll 4
    for (size_t i = 0; i < frames; ++i) {
        differences |= std::bit_cast<std::uint64_t>(source[i]) ^ std::bit_cast<std::uint64_t>(source[0]);
    }
    if (differences == 0) return hold(frames, source[0]);
    std::copy_n(source, frames, overwrite(frames).begin());
}

void Signal::store(double* destination, size_t frames) const {
    std::copy_n(samples_.begin(), frames, destination);
}

VOICE_VECTORISED bool sameBits(const Samples& one, const Samples& other, size_t frames) {
    std::uint64_t differences = 0;  // gathered to the end, so that the loop vectorises
    for (size_t i = 0; i < frames; ++i) {
        differences |= std::bit_cast<std::uint64_t>(one[i]) ^ std::bit_cast<std::uint64_t>(other[i]);
    }
    return differences == 0;
}

bool Signal::sameAs(const Signal& other, size_t frames) const {
    if (steady_ && other.steady_) return steadyBits_ == other.steadyBits_;
    return sameBits(samples_, other.samples_, frames);
}

VOICE_VECTORISED bool Signal::allFinite() const {
    std::uint64_t residue = 0;  // x - x is +0 for every finite x, and NaN for the rest
    for (size_t i = 0; i < frames_; ++i) {
        const double x = samples_[i];
        residue |= std::bit_cast<std::uint64_t>(x - x);
    }
    return residue == 0;
}

}  // namespace KIVO::voice
