/*
 * Interleaves the outlets' separate vectors and passes them to the WAV writer in large pieces,
 * keeping the peaks of left and right. add() gathers frames and flushes whenever the buffer is
 * full; finish() flushes the rest and completes the file, so the peaks cover the whole render only
 * after it.
 */
#include "recorder.h"

#include <algorithm>
#include <bit>

namespace render {
namespace {

constexpr long kFramesPerWrite = 16384;

/// Built for AVX2 as well, which the loader picks where the processor has it: the recorder's work is in every
/// figure of a whole render.
#if defined(__clang__)
#define RECORDER_VECTORISED
#else
#define RECORDER_VECTORISED [[gnu::target_clones("arch=x86-64-v3", "default")]]
#endif

template <size_t Channels, class Sample>
RECORDER_VECTORISED void interleave(const Outlets& outlets, long first, long frames, Sample* samples) {
    for (long frame = 0; frame < frames; ++frame) {
        for (size_t channel = 0; channel < Channels; ++channel) {
            samples[frame * Channels + channel] = static_cast<Sample>(outlets[channel][first + frame]);
        }
    }
}

std::int32_t magnitudeBits(float sample) {
    // Without the sign bit the integer is never negative and grows with the magnitude: 1.0f gives
    // 0x3F800000, and -2.0f gives the larger 0x40000000.
    return std::bit_cast<std::int32_t>(sample) & INT32_MAX;
}

/// Of the left and the right side, at least those given. Each lane sees one side, so that the maximum
/// vectorises.
RECORDER_VECTORISED std::array<std::int32_t, 2> largestMagnitudeBits(std::span<const float> stereo,
                                                                     std::array<std::int32_t, 2> largest) {
    constexpr size_t kLanes = 16;
    std::array<std::int32_t, kLanes> lanes{};
    size_t i = 0;
    for (; i + kLanes <= stereo.size(); i += kLanes) {
        for (size_t lane = 0; lane < kLanes; ++lane) {
            lanes[lane] = std::max(lanes[lane], magnitudeBits(stereo[i + lane]));
        }
    }
    // Here i is a multiple of 16 and so even, which keeps i % 2 the side. Of 20 samples, the last
    // four go to lanes 0 and 1 in turn.
    for (; i < stereo.size(); ++i) lanes[i % 2] = std::max(lanes[i % 2], magnitudeBits(stereo[i]));
    for (size_t lane = 0; lane < kLanes; ++lane) largest[lane % 2] = std::max(largest[lane % 2], lanes[lane]);
    return largest;
}

}  // namespace

Recorder::Recorder(OutputFile& file, bool probe, double rate, long frames)
    : probe_(probe),
      writer_(file, {probe ? 3 : 2, probe, rate, frames}),
      stereo_(2 * kFramesPerWrite),
      all_(probe ? 3 * kFramesPerWrite : 0) {}

void Recorder::add(const Outlets& outlets, long frames) {
    for (long first = 0; first < frames;) {
        // A block is split where the buffer ends: with 16000 frames gathered, a block of 512 adds
        // 384, flushes, and then adds the other 128.
        const long count = std::min(frames - first, kFramesPerWrite - gathered_);
        interleave<2>(outlets, first, count, &stereo_[2 * gathered_]);
        // A probe fills both buffers, as the file takes the doubles while the peaks are still
        // measured on the floats.
        if (probe_) interleave<3>(outlets, first, count, &all_[3 * gathered_]);
        first += count;
        gathered_ += count;
        if (gathered_ == kFramesPerWrite) flush();
    }
}

void Recorder::finish() {
    flush();
    writer_.finish();
}

float Recorder::peak() const {
    return std::bit_cast<float>(std::max(peakBits_[0], peakBits_[1]));
}

float Recorder::peak(size_t side) const {
    return std::bit_cast<float>(peakBits_.at(side));
}

// finish() may come here with nothing gathered; the spans are then empty and the peaks stay as
// they are.
void Recorder::flush() {
    const std::span<const float> stereo(stereo_.data(), 2 * gathered_);
    peakBits_ = largestMagnitudeBits(stereo, peakBits_);
    if (probe_) {
        writer_.write(std::span<const double>(all_.data(), 3 * gathered_));
    } else {
        writer_.write(stereo);
    }
    gathered_ = 0;
}

}  // namespace render
