#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "modules/pass_signal.h"
#include "support/xoshiro.h"

namespace KIVO::voice {

/// [main] Gives a generator a seed of its own, from the processor clock and the next number of `rand`.
inline void seedAfresh(Xoshiro256& generator) {
    const auto ticks = static_cast<double>(static_cast<std::uint64_t>(std::clock()));
    generator.seed(ticks + std::rand() / 2147483647.0 * 10000);
}

inline void skipDraws(Xoshiro256& generator, size_t draws) {
    Xoshiro256 local = generator;
    for (size_t i = 0; i < draws; ++i) local.next();
    generator = local;
}

/// One draw a frame. Noise that nobody hears is a steady 0, and the generator still moves on.
inline void drawNoise(Xoshiro256& generator, bool heard, Signal& noise, size_t frames) {
    if (!heard) {
        skipDraws(generator, frames);
        return noise.hold(frames, 0);
    }
    Xoshiro256 local = generator;
    Samples& samples = noise.overwrite(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = local.draw();
    generator = local;
}

/// One draw for every frame of a pass, for a reader who seldom looks: the draws are worked out only as far
/// as they are asked for, and the rest are skipped when the pass ends.
class LazyDraws {
public:
    LazyDraws(Xoshiro256& generator, size_t frames) : generator_(generator), frames_(frames) {}
    LazyDraws(const LazyDraws&) = delete;
    LazyDraws& operator=(const LazyDraws&) = delete;
    ~LazyDraws() { skipDraws(generator_, frames_ - drawn_); }

    double operator[](size_t frame) {
        while (drawn_ <= frame) draws_[drawn_++] = generator_.draw();
        return draws_[frame];
    }

private:
    Xoshiro256& generator_;
    size_t frames_;
    size_t drawn_ = 0;
    Samples draws_;
};

/// A random value that is drawn anew on every trigger sample and held in between; 0 before the first.
class TriggeredDraw {
public:
    void seed() { seedAfresh(generator_); }

    template <typename Fires>
    void run(const Signal& trigger, Fires fires, Signal& out, size_t frames) {
        if (trigger.isSteady() && !fires(trigger[0])) return out.hold(frames, value_);
        Samples& samples = out.overwrite(frames);
        for (size_t i = 0; i < frames; ++i) {
            if (fires(trigger[i])) value_ = generator_.draw();
            samples[i] = value_;
        }
    }

private:
    Xoshiro256 generator_;
    double value_ = 0;
};

}  // namespace KIVO::voice
