/*
 * Compares the voice's interpolating sample reader with the same formula written out plainly. A
 * small stereo sound is held in memory, phases in and around its range are read in one pass per
 * channel, and each result must equal the reference exactly. Phase 0 is the first frame and phase
 * 1 the last; beyond that the sound leads back to its first frame for one more step.
 */
#include "modules/buffer_access.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace KIVO;
using namespace KIVO::voice;

/// A stereo sound of `frames` frames whose samples all differ, held by a data reference as the host would.
class StereoSound {
public:
    // Samples are interleaved, so frame `i` of channel `c` is at `2 * i + c`. None is below 0.25,
    // so a result of 0 can only come from a phase outside the sound.
    explicit StereoSound(size_t frames) : samples_(2 * frames) {
        for (size_t i = 0; i < samples_.size(); ++i) samples_[i] = 0.25F + static_cast<float>(i * i % 17) / 8;
        ref_.type = {DataType::Type::Float32, 2, 44100};
        ref_.borrow(reinterpret_cast<char*>(samples_.data()), samples_.size() * sizeof(float));
        // The view is constructed before the reference has its data, so its size has to be brought
        // up to date here.
        view_.updateCachedSize();
    }

    SoundChannel channel(size_t c) const { return {view_, c}; }

    /// The interpolation written out: the frame after the last is the first.
    double expected(size_t c, double phase) const {
        const size_t frames = samples_.size() / 2;
        const double position = phase * static_cast<double>(frames - 1);
        // Written as a negation so that NaN, for which both comparisons are false, gives 0 too.
        // With 3 frames, phase 1.25 is position 2.5, halfway from frame 2 back to frame 0, and
        // phase 1.5 is position 3, which is already outside.
        if (!(position >= 0 && position < static_cast<double>(frames))) return 0;
        const auto whole = static_cast<size_t>(position);
        const double a = samples_[2 * whole + c], b = samples_[2 * ((whole + 1) % frames) + c];
        return a + (b - a) * (position - static_cast<double>(whole));
    }

private:
    // Declared first and so destroyed last, after the reference that points into it.
    std::vector<float> samples_;
    DataRef ref_;
    Float32Buffer view_{ref_};
};

TEST(SampleDefault, InterpolatesAndLeadsFromTheLastFrameBackToTheFirst) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const size_t frames : {1, 2, 3, 7}) {
        const StereoSound sound(frames);
        const double last = static_cast<double>(frames - 1);
        // Every frame, the ways into and past the last one, and what lies outside.
        std::vector<double> phases = {0, -0.0, -1e-300, -0.01, 1, 1.5, 2, kInf, -kInf, std::nan("")};
        for (double f = 0; f <= last; ++f) {
            // With a single frame `last` is 0, hence `safeDivide` in place of a plain division.
            for (const double within : {0.0, 0.25, 0.999}) phases.push_back(safeDivide(f + within, last));
        }
        if (frames > 1) {
            phases.push_back(std::nextafter(1.0, 0.0));
            phases.push_back((last + 0.5) / last);
            // The largest phase still inside, followed by the limit itself, which must already
            // give 0.
            phases.push_back(std::nextafter(static_cast<double>(frames) / last, 0.0));
            phases.push_back(static_cast<double>(frames) / last);
        }
        ASSERT_LE(phases.size(), kPassFrames);

        Samples in{};
        std::copy(phases.begin(), phases.end(), in.begin());
        for (const size_t c : {0, 1}) {
            Samples out;
            // -7 lies outside the range of the samples, so it marks slots that were not written;
            // the one just past the count must still hold it.
            out.fill(-7);
            sample_default(sound.channel(c), in, out, phases.size());
            for (size_t i = 0; i < phases.size(); ++i) {
                // The comparison has no tolerance, so a reader that orders its arithmetic
                // differently can fail on rounding alone.
                EXPECT_EQ(out[i], sound.expected(c, phases[i]))
                    << frames << " frames, channel " << c << ", phase " << phases[i];
            }
            EXPECT_EQ(out[phases.size()], -7) << "wrote past the count";
        }
    }
}

}  // namespace
