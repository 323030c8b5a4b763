/*
 * Holds exponential, logarithm, tangent and nearestWhole against the standard library over fixed
 * grids of arguments, and checks what exponential gives for huge arguments and NaN. The random
 * stream test runs two streams beside a plain generator with the same seed that draws once per
 * frame. Whatever the streams leave undrawn or skip, the numbers they give later must equal that
 * generator's at the same frame.
 */
#include "modules/vector_math.h"

#include <gtest/gtest.h>

#include "modules/random.h"

namespace {

using namespace KIVO::voice;

TEST(VectorMath, KeepsThePromisedDigits) {
    const struct {
        const char* name;
        double (*ours)(double);
        double (*exact)(double);
        // The tolerance is relativeError times the size of the exact result, so 0 demands
        // equality.
        double from, to, relativeError;
    } cases[] = {
        {"exponential", exponential, std::exp, -700, 700, 7e-16},
        {"logarithm near 1", logarithm, std::log, 0.5, 2, 1e-10},
        {"logarithm near 0", logarithm, std::log, 1e-300, 1e-3, 1e-10},
        {"tangent", tangent, std::tan, 1e-9, 0.45 * std::numbers::pi, 1e-12},
        {"nearestWhole", nearestWhole, std::round, -2500, 2500, 0},
    };
    for (const auto& [name, ours, exact, from, to, relativeError] : cases) {
        for (int step = 0; step <= 10000; ++step) {
            // Both ends are included. For nearestWhole the points lie 0.5 apart, so every odd step
            // is a tie, which std::round takes away from zero.
            const double x = from + (to - from) * step / 10000;
            ASSERT_NEAR(ours(x), exact(x), relativeError * std::abs(exact(x))) << name << " of " << x;
        }
    }
}

TEST(VectorMath, ExponentialSaturatesAndPassesNaN) {
    EXPECT_EQ(exponential(-1e300), 0);
    EXPECT_EQ(exponential(1e300), HUGE_VAL);
    EXPECT_TRUE(std::isnan(exponential(std::nan(""))));
}

// Streams that nobody hears only count what they owe, and settle it when they are drawn from again.
TEST(RandomStream, DrawsAsAGeneratorThatDrewEveryFrame) {
    RandomStream noiseStream, lazyStream;
    noiseStream.seed(3.5), lazyStream.seed(3.5);
    KIVO::Xoshiro256 everyFrame(3.5);
    Signal noise;
    // Passes: 0 unheard, 1 heard, 2 a few draws, 3 ten thousand frames unheard.
    for (const size_t pass : {0, 1, 1, 1, 2, 3}) {
        const size_t frames = pass == 3 ? 10'000 : kPassFrames;
        std::vector<double> wanted(frames);
        for (double& draw : wanted) draw = everyFrame.draw();
        if (pass == 3) {
            noiseStream.skip(frames), lazyStream.skip(frames);
            continue;
        }
        drawNoise(noiseStream, pass == 1, noise, frames);
        LazyDraws lazy(lazyStream, frames);
        for (size_t i = 0; i < frames; ++i) {
            if (pass == 1) {
                ASSERT_EQ(noise[i], wanted[i]) << "frame " << i;
            } else if (pass == 2 && i % 9 == 4) {
                ASSERT_EQ(lazy[i], wanted[i]) << "frame " << i;
            }
        }
    }
    // Copied before either draw, so that both streams are compared with the same next number. The
    // last pass has just skipped 10,000 frames on each.
    KIVO::Xoshiro256 afterAll = everyFrame;
    EXPECT_EQ(noiseStream.generator().draw(), afterAll.draw());
    EXPECT_EQ(lazyStream.generator().draw(), everyFrame.draw());
}

}  // namespace
