#include "modules/vector_math.h"

#include <gtest/gtest.h>

namespace {

using namespace KIVO::voice;

TEST(VectorMath, KeepsThePromisedDigits) {
    const struct {
        const char* name;
        double (*ours)(double);
        double (*exact)(double);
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

}  // namespace
