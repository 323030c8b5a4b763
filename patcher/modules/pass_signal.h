#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "modules/vectorised.h"

namespace KIVO::voice {

/// A block is played in passes of at most this many frames, so that all signals stay in the nearest cache
/// and a voice's memory does not depend on the block size.
inline constexpr size_t kPassFrames = 64;

using Samples = std::array<double, kPassFrames>;

/// Whether the two hold the same bits at each of the first `frames` frames.
bool sameBits(const Samples& one, const Samples& other, size_t frames);

/// The samples of one signal for one pass, and whether they are all the same ("steady").
///
/// A module writes a signal as a formula of other signals at a frame `i`:
///
///     gain.compute(frames, [&](auto i) { return decibelsToGain(level + lfo.times(depth, i)); });
///
/// The formula is first tried with a `Probe` for `i`, which notes whether all that it reads is steady. If
/// so, that one result is the whole signal; if not, the formula runs in a loop that vectorises. Formulas
/// must therefore have no side effects. `frames` is always between 1 and `kPassFrames`.
class Signal {
public:
    /// Reads as frame 0, and clears `steady` when the signal that it reads is not.
    struct Probe {
        bool& steady;
    };

    double operator[](size_t frame) const { return samples_[frame]; }
    double operator[](Probe probe) const {
        probe.steady &= steady_;
        return samples_[0];
    }

    /// The sample times a modulation depth. At depth 0 a finite signal counts as steady, which is how
    /// modulation that is switched off comes to cost nothing.
    double times(double depth, size_t frame) const { return samples_[frame] * depth; }
    double times(double depth, Probe probe) const {
        probe.steady = probe.steady && (steady_ || (depth == 0 && isFinite()));
        return samples_[0] * depth;
    }

    bool isSteady() const { return steady_; }
    /// False only when no sample of the pass is above `level`, which a steady signal tells at once.
    bool mayBeAbove(double level) const { return !steady_ || samples_[0] > level; }
    bool isFinite() const {
        if (!finite_) finite_ = allFinite();
        return *finite_;
    }

    /// Makes every sample `value`.
    void hold(size_t frames, double value);

    /// Makes sample i `formula(i)`.
    template <typename Formula>
    void compute(size_t frames, Formula formula);

    /// Makes sample i `step(sample before, i)`. `state` carries the last sample from pass to pass.
    template <typename Step>
    void follow(size_t frames, double& state, Step step);

    /// As `follow`, for two signals at once: where both move, their steps run side by side in one loop.
    /// `step(n, sample before, i)` makes sample i of signal n.
    template <typename Step>
    static void followBoth(std::array<Signal, 2>& signals, std::array<double, 2>& states, size_t frames,
                           Step step);

    /// For loops with a state of their own, which must write all `frames` samples.
    Samples& overwrite(size_t frames);

    void load(const double* source, size_t frames);
    void store(double* destination, size_t frames) const;

    /// Whether the two hold the same bits at each of the first `frames` frames.
    bool sameAs(const Signal& other, size_t frames) const;

private:
    bool allFinite() const;

    alignas(64) Samples samples_;  // not cleared: most signals are locals that are written at once
    size_t frames_ = 0;
    bool steady_ = false;
    std::uint64_t steadyBits_ = 0;
    mutable std::optional<bool> finite_;
};

inline void Signal::hold(size_t frames, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (steady_ && frames <= frames_ && bits == steadyBits_) return;
    overwrite(frames).fill(value);  // all of it: a fill of known length needs no loop
    steady_ = true;
    steadyBits_ = bits;
}

template <typename Formula>
void Signal::compute(size_t frames, Formula formula) {
    bool steady = true;
    formula(Probe{steady});  // only the notes are used, so the compiler drops the arithmetic
    if (steady) return hold(frames, formula(size_t{0}));

    Samples& samples = overwrite(frames);
    VOICE_INDEPENDENT_ROUNDS
    for (size_t i = 0; i < frames; ++i) samples[i] = formula(i);
}

template <typename Step>
void Signal::follow(size_t frames, double& state, Step step) {
    bool steady = true;
    double sample = state;
    if (step(sample, Probe{steady}) == sample && steady) return hold(frames, sample);

    Samples& samples = overwrite(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = sample = step(sample, i);
    state = sample;
}

template <typename Step>
void Signal::followBoth(std::array<Signal, 2>& signals, std::array<double, 2>& states, size_t frames,
                        Step step) {
    std::array<bool, 2> moves{};
    for (size_t n = 0; n < 2; ++n) {
        bool steady = true;
        moves[n] = !(step(n, states[n], Probe{steady}) == states[n] && steady);
        if (!moves[n]) signals[n].hold(frames, states[n]);
    }
    if (!moves[0] || !moves[1]) {
        for (size_t n = 0; n < 2; ++n) {
            if (moves[n])
                signals[n].follow(frames, states[n],
                                  [&](double before, auto i) { return step(n, before, i); });
        }
        return;
    }
    Samples &first = signals[0].overwrite(frames), &second = signals[1].overwrite(frames);
    std::array<double, 2> samples = states;
    for (size_t i = 0; i < frames; ++i) {
        first[i] = samples[0] = step(0, samples[0], i);
        second[i] = samples[1] = step(1, samples[1], i);
    }
    states = samples;
}

inline Samples& Signal::overwrite(size_t frames) {
    if (frames == 0) __builtin_unreachable();
    frames_ = frames;
    steady_ = false;
    finite_.reset();
    return samples_;
}

}  // namespace KIVO::voice
