#pragma once

// Guarded access to sample memory: a read outside a buffer gives 0 and a write outside it is dropped. NaN
// is outside every buffer.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/data_view.h"
#include "modules/pass_signal.h"
#include "modules/vector_math.h"

namespace KIVO::voice {

/// Gives the view's reference one channel of at least `frames` frames.
inline void allocateMono(Float64Buffer& view, size_t frames, double sampleRate) {
    view.request(frames, 1);
    view.setSampleRate(sampleRate);
    view.allocateIfNeeded();
}

template <typename Buffer>
bool holdsFrame(const Buffer& view, double index) {
    return index >= 0 && index < static_cast<double>(view.frames);
}

/// Channel 0 at the frame `index`, truncated.
inline double peek_default(const Float64Buffer& view, double index) {
    return holdsFrame(view, index) && view.data ? view.data[static_cast<size_t>(index) * view.channels] : 0;
}

/// Writes channel 0 at the frame `index`, truncated, and marks the reference touched.
template <typename Sample>
void poke_default(InterleavedAudioBuffer<Sample, DataRef>& view, double value, double index) {
    if (!holdsFrame(view, index)) return;
    if (view.data) view.data[static_cast<size_t>(index) * view.channels] = static_cast<Sample>(value);
    view.dataRef->touched = true;
}

/// One channel of a sound, for the length of a pass.
struct SoundChannel {
    /// Samples are counted in 32 bits: six hours of stereo at 48 kHz. What lies beyond is not played.
    static constexpr size_t kMaxSamples = std::numeric_limits<std::int32_t>::max();

    SoundChannel(const Float32Buffer& view, size_t channel)
        : samples(view.data && view.frames > 0 && channel < view.channels ? view.data + channel : nullptr),
          stride(static_cast<std::int32_t>(view.channels)),
          frames(
              static_cast<double>(std::min(view.frames, kMaxSamples / std::max<size_t>(view.channels, 1)))),
          perFrame(safeDivide(1, frames)) {}

    const float* samples;  ///< Null when there are none.
    std::int32_t stride;
    double frames;
    double perFrame;  ///< One frame as a fraction of the sound; 0 when there are none.
};

/// The sound at each of the phases, interpolated linearly: 0 is its first frame and 1 its last. For one
/// frame more it leads back to the first, and outside that it is silent. `take(i, value)` is handed the
/// value at phase i, so that a caller can weigh and add it in the same loop.
template <typename Take>
void sample_default(const SoundChannel& sound, const Samples& phases, size_t count, Take take) {
    const float* const samples = sound.samples;
    if (!samples) {
        for (size_t i = 0; i < count; ++i) take(i, 0);
        return;
    }

    // The fetches have a loop of their own, which leaves the arithmetic before and after free to vectorise.
    // Each fetch reads a frame and the one after it from one index. The last frame, which leads back to the
    // first, is fetched as the frame before it and mended afterwards.
    constexpr double kOutside = -0.5;
    const double frames = sound.frames, last = frames - 1, stride = sound.stride;
    const double lastFetched = std::max(last - 1, 0.0);
    const float* const following = samples + (last > 0 ? sound.stride : 0);
    const double lastSample = samples[static_cast<std::int32_t>(last) * sound.stride],
                 firstSample = samples[0];
    alignas(64) std::array<std::int32_t, kPassFrames> here;
    alignas(64) std::array<float, kPassFrames> from, to;
    alignas(64) Samples between;
    for (size_t i = 0; i < count; ++i) {
        const double position = phases[i] * last;
        const double inside = position >= 0 && position < frames ? position : kOutside;
        const double frame = std::trunc(inside);
        here[i] = static_cast<std::int32_t>(std::min(frame, lastFetched) * stride);
        between[i] = inside - frame;
    }
#pragma GCC unroll 4
    for (size_t i = 0; i < count; ++i) from[i] = samples[here[i]], to[i] = following[here[i]];
    for (size_t i = 0; i < count; ++i) {
        // Both are read whatever is chosen, so that the reads stay plain loads.
        const double fetched = from[i], fetchedNext = to[i];
        const bool wraps = phases[i] * last >= last;
        const double a = wraps ? lastSample : fetched, b = wraps ? firstSample : fetchedNext;
        const double value = a + (b - a) * between[i];
        take(i, between[i] < 0 ? 0 : value);
    }
}

inline void sample_default(const SoundChannel& sound, const Samples& phases, Samples& out, size_t count) {
    sample_default(sound, phases, count, [&](size_t i, double value) { out[i] = value; });
}

}  // namespace KIVO::voice
