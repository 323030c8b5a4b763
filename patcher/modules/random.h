#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "modules/pass_signal.h"
#include "support/xoshiro.h"

namespace KIVO::voice {

/// A generator whose skipped draws cost nothing until it draws again. Then it jumps over all of them at
/// once, to just where drawing them one by one would have taken it.
class RandomStream {
public:
    void seed(double value) {
        generator_.seed(value);
        owed_ = 0;
    }

    void skip(size_t draws) { owed_ += draws; }

    /// The generator, moved on by the draws that were skipped.
    Xoshiro256& generator() {
        if (owed_ != 0) [[unlikely]] {
            catchUp();
        }
        return generator_;
    }

private:
    /// Out of line, so that it does not crowd the loops of a signal path that draws now and then.
    [[gnu::noinline, gnu::cold]] void catchUp() { generator_.skip(std::exchange(owed_, 0)); }

    Xoshiro256 generator_;
    std::uint64_t owed_ = 0;
};

/// [main] Gives a generator a seed of its own, from the processor clock and the next number of `rand`.
template <typename Generator>
void seedAfresh(Generator& generator) {
    const auto ticks = static_cast<double>(static_cast<std::uint64_t>(std::clock()));
    generator.seed(ticks + std::rand() / 2147483647.0 * 10000);
}

/// One draw a frame. Noise that nobody hears is a steady 0, and the stream still moves on.
inline void drawNoise(RandomStream& stream, bool heard, Signal& noise, size_t frames) {
    if (!heard) {
        stream.skip(frames);
        return noise.hold(frames, 0);
    }
    Xoshiro256& generator = stream.generator();
    Xoshiro256 local = generator;
    Samples& samples = noise.overwrite(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = local.draw();
    generator = local;
}

/// One draw for every frame of a pass, for a reader who seldom looks: the draws are worked out only as far
/// as they are asked for, and the rest are skipped when the pass ends.
class LazyDraws {
public:
    LazyDraws(RandomStream& stream, size_t frames) : stream_(stream), frames_(frames) {}
    LazyDraws(const LazyDraws&) = delete;
    LazyDraws& operator=(const LazyDraws&) = delete;
    ~LazyDraws() { stream_.skip(frames_ - drawn_); }

    double operator[](size_t frame) {
        while (drawn_ <= frame) draws_[drawn_++] = stream_.generator().draw();
        return draws_[frame];
    }

private:
    RandomStream& stream_;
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
