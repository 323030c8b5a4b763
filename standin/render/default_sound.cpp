/*
 * Synthesises the built-in sound by adding decaying sine partials for each entry of a table of
 * plucks into one interleaved stereo buffer. Levels are free to pile up while the partials are
 * summed, and a single gain at the end brings the peak to a fixed height.
 */
#include "default_sound.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace render {
namespace {

using std::numbers::pi;

constexpr double kRate = 48000;
constexpr long kFrames = 4 * static_cast<long>(kRate);
constexpr long kAttackFrames = 240;
constexpr long kFadeFrames = 2400;
constexpr int kPartials = 6;
constexpr float kPeak = 0.7F;

struct Pluck {
    double seconds;
    double semitones;  ///< Above 220 Hz.
    double pan;        ///< From 0, left, to 1.
};

constexpr Pluck kPlucks[] = {
    {0.0, -12, 0.5}, {0.0, 0, 0.4},  {0.4, 7, 0.7},  {0.8, 12, 0.25}, {1.2, 15, 0.75},
    {1.6, 19, 0.3},  {2.0, -5, 0.5}, {2.4, 14, 0.7}, {2.8, 10, 0.3},  {3.2, 3, 0.6},
};

/// Higher partials are softer and die away sooner.
void addPartial(std::vector<float>& samples, const Pluck& pluck, int partial) {
    // Twelve semitones up, partial 1 is 220 * 2 * 1 = 440 Hz.
    const double hertz = 220 * std::exp2(pluck.semitones / 12) * partial;
    const double decayPerSecond = 0.4 + 0.35 * partial;
    // One multiplication by this turns the wave by a frame's phase and shrinks it by a frame's
    // decay, so the loop needs no sine or exponential.
    const std::complex<double> turn = std::polar(std::exp(-decayPerSecond / kRate), 2 * pi * hertz / kRate);
    // The squares of the two gains add up to 1, so panning leaves a pluck's power unchanged.
    const double left = std::cos(pluck.pan * pi / 2);
    const double right = std::sin(pluck.pan * pi / 2);

    const long first = std::lround(pluck.seconds * kRate);
    // It starts on the real axis, so the imaginary part is a sine that begins at 0.
    std::complex<double> wave = std::pow(partial, -1.3);
    for (long frame = first; frame < kFrames; ++frame, wave *= turn) {
        const double attack = std::min(1.0, static_cast<double>(frame - first) / kAttackFrames);
        // Reaches 1/2400 on the last frame, so notes still ringing there end without a click.
        const double fade = std::min(1.0, static_cast<double>(kFrames - frame) / kFadeFrames);
        const double sample = wave.imag() * attack * fade;
        samples[2 * frame] += static_cast<float>(sample * left);
        samples[2 * frame + 1] += static_cast<float>(sample * right);
    }
}

}  // namespace

standin::Sound defaultSound() {
    std::vector<float> samples(2 * kFrames);
    for (const Pluck& pluck : kPlucks) {
        for (int partial = 1; partial <= kPartials; ++partial) addPartial(samples, pluck, partial);
    }
    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    // The larger swing, up or down, sets the gain, so neither side of zero passes `kPeak`.
    const float gain = kPeak / std::max(-*lowest, *highest);
    for (float& sample : samples) sample *= gain;
    return {std::move(samples), 2, kRate};
}

}  // namespace render
