#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wav_writer.h"

namespace render {

/// Left, right and the first envelope.
using Outlets = std::array<const double*, 3>;

/// Gathers blocks into large writes, and measures left and right on the way.
class Recorder {
public:
    /// A probe holds all three outlets as doubles, any other file left and right as floats.
    Recorder(OutputFile& file, bool probe, double rate, long frames);

    void add(const Outlets& outlets, long frames);
    void finish();

    /// The largest magnitude, which is not finite when a sample was not.
    float peak() const;
    /// The same of the left (0) or the right (1) side alone.
    float peak(size_t side) const;

private:
    void flush();

    const bool probe_;
    WavWriter writer_;
    std::vector<float> stereo_;
    std::vector<double> all_;
    long gathered_ = 0;
    /// Left and right. The bits of floats without their sign are in the order of their magnitudes, NaN last,
    /// and unlike floats their maximum vectorises.
    std::array<std::int32_t, 2> peakBits_{};
};

}  // namespace render
