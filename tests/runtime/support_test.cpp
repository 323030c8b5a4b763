/*
 * Checks the small building blocks under the runtime: platform, logger, string, list, tag hash,
 * number conversion, random generator and sine approximation. The tests aim at the edges, such as
 * memory running out, bad indices, NaN, infinity and values beyond a type's range. Where memory or
 * output matters, a SpyPlatform takes the place of the standard one for the length of the test.
 * Several expected numbers are exact, so a change in the arithmetic shows even when the results
 * still look plausible.
 */
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "rig.h"

namespace KIVO {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(StandardPlatform, PrintsTextUnchangedAndThrowsByKind) {
    PlatformInterfaceStdLib platform;
    testing::internal::CaptureStdout();
    // The percent signs must come out as they are: text that reaches the platform is not a format
    // string.
    platform.printErrorMessage("100%s %n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100%s %n\n");

    EXPECT_THROW(platform.error(RuntimeError::OutOfRange, "x"), std::out_of_range);
    EXPECT_THROW(platform.error(RuntimeError::Other, "x"), std::runtime_error);
    EXPECT_THROW(platform.assertTrue(false, "x"), std::runtime_error);
    EXPECT_NO_THROW(platform.assertTrue(true, "x"));
    EXPECT_EQ(platform.realloc(platform.malloc(8), 0), nullptr);

    // Just enough for the five characters of "-1.25" and the closing zero.
    char text[6];
    platform.toString(text, sizeof text, -1.25);
    EXPECT_STREQ(text, "-1.25");
}

TEST(Logger, TagsEachLineUntilAHostTakesTheOutput) {
    SpyPlatform platform;
    // With a callback set, the text arrives as it was given. Without one, the logger adds the
    // level, a tab and a line break and prints through the current platform, here the spy.
    Logger::getInstance()->setLoggerOutputCallback(
        [](LogLevel, const char* text) { Platform::instance()->printMessage(text); });
    consolelog(LogLevel::Error, "bare");
    // The logger is shared by the whole program, so the callback must not stay set for later
    // tests.
    Logger::getInstance()->setLoggerOutputCallback(nullptr);
    for (const LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        console->log(level, "%d");
    }
    EXPECT_THAT(platform.printed, ElementsAre("bare", "[INFO]\t%d\n", "[WARNING]\t%d\n", "[ERROR]\t%d\n"));
}

TEST(String, DoublesItsRoomAndMayAppendItself) {
    String text;
    EXPECT_STREQ(text.c_str(), "");
    text.append("");
    // Even appending nothing reserves the first 16 bytes.
    EXPECT_EQ(text.capacity(), 16U);
    text.append("12345678");
    // The source lies in the buffer that has to grow: 16 characters and the closing zero do not
    // fit in 16 bytes. The old buffer must stay readable until the characters are copied.
    text.append(text.c_str());
    EXPECT_STREQ(String(text).c_str(), "1234567812345678");
    EXPECT_EQ(text.capacity(), 32U);
}

TEST(TagHash, TakesBytesAsSigned) {
    EXPECT_EQ(hashTag("startupbang"), 0xf18a7415U);
    // The byte 0xff counts as -1, which as 32 bits is 0xffffffff, whether or not char is signed on
    // the platform.
    EXPECT_EQ(StringHasher{}("\xff"), 0xffffffffU);
}

TEST(List, GrowsInStepsOfEightInThePlatformsMemory) {
    SpyPlatform platform;
    {
        listbase<double> list;
        for (int i = 0; i < 8; ++i) list.push(i);
        list.allocate(8, false);
        EXPECT_EQ(list.capacity(), 8U);
        // A copy of a full list has room to spare: eight elements give a capacity of 16, while the
        // original stays at 8 until the next push.
        const listbase<double> copy = list;
        EXPECT_EQ(copy.capacity(), 16U);
        list.push(8);
        EXPECT_EQ(list.capacity(), 16U);
        // One block for each list; the smaller one that the push outgrew has been given back.
        EXPECT_EQ(platform.liveBlocks, 2);

        // A failed growth must leave the nine elements as they were, so the new block has to be
        // obtained before the old one is given up.
        platform.exhausted = true;
        EXPECT_THROW(list.allocate(100, true), std::bad_alloc);
        EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
        EXPECT_EQ(copy[7], 7);
    }
    // The lists end with the scope above, while the spy is still current, so that their frees are
    // counted.
    EXPECT_EQ(platform.liveBlocks, 0);
}

TEST(List, ReportsOnlyTheFirstBadIndexAndStaysIntact) {
    SpyPlatform platform;
    listbase<unsigned long> list{1, 2, 3};
    // The write goes to a spare element outside the list. The next bad read gives 0 again, not the
    // 9, and three bad accesses print one message.
    list[3] = 9;
    EXPECT_EQ(list[3], 0U);
    EXPECT_EQ(std::as_const(list)[4], 0U);
    EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(1, 2, 3));
    EXPECT_THAT(platform.printed, ElementsAre("list index out of range"));
}

TEST(Truncation, IsDefinedForEveryNumber) {
    // Numbers are cut towards zero, NaN becomes 0, and what lies beyond the range stops at its
    // nearest end.
    const std::pair<double, int> cases[] = {
        {2.9, 2}, {-2.9, -2}, {kNaN, 0}, {kInfinity, INT_MAX}, {-1e300, INT_MIN}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(truncateTo<int>(value), expected) << value;
    // 2^63 fits an unsigned 64-bit integer but not a signed one, so the conversion must not go
    // through the signed type. 2^64 is one too many and stops at the maximum.
    EXPECT_EQ(truncateTo<std::uint64_t>(0x1p63), std::uint64_t{1} << 63);
    EXPECT_EQ(truncateTo<std::uint64_t>(0x1p64), UINT64_MAX);
    EXPECT_EQ(truncateTo<std::uint64_t>(-1), 0U);
}

// The expected words were worked out with arbitrary-precision integers.
TEST(Xoshiro, GivesTheKnownSequenceForASeed) {
    XoshiroState state{};
    xoshiro_reset(1.5, state);
    EXPECT_THAT(state, ElementsAre(0x945ff00d46ba9567U, 0xec69ae0655719c1fU, 0x5d4a15ef5435f2a9U,
                                   0xf5705a8ab1e34eaU));

    Xoshiro256 generator(1.5);
    for (const double expected :
         {0.2790209902192997, -0.15234088359594655, -0.9099342615640003, -0.2578127553681633}) {
        EXPECT_EQ(generator.draw(), expected);
    }
    // Unusual seeds must still give a usable draw. A NaN would fail here, since NaN is not less
    // than 1.
    for (const double seed : {kNaN, kInfinity, -1e300}) EXPECT_LT(std::fabs(Xoshiro256(seed).draw()), 1);
}

// A long skip jumps by powers of two from 256 up and steps the rest; each must land where stepping does.
TEST(Xoshiro, SkipsToWhereAsManyStepsLead) {
    // The counts lie on both sides of 1024 or mix jumps with single steps: 4096 + 77 is one jump
    // and 77 steps, 3 * 65536 + 255 is jumps of 131072 and 65536 and 255 steps.
    for (const std::uint64_t steps :
         {0U, 1U, 1023U, 1024U, 1025U, 4096U + 77U, 3U * 65536U + 255U, 1'000'003U}) {
        Xoshiro256 skipped(2.5), stepped(2.5);
        skipped.skip(steps);
        for (std::uint64_t i = 0; i < steps; ++i) stepped.next();
        // Compares four outputs in a row, as a single equal one would not show that the whole
        // state matches.
        for (int i = 0; i < 4; ++i) ASSERT_EQ(skipped.next(), stepped.next()) << steps << " steps";
    }
}

TEST(FastSine, FollowsTheSineOverManyTurnsAndSurvivesAnyInput) {
    using KIVO_ApproximateMath::fastersinfull;
    // Covers -20 to 20 in steps of 0.01, a little over three turns either way.
    for (int step = -2000; step <= 2000; ++step) {
        const float x = static_cast<float>(step) / 100;
        ASSERT_NEAR(fastersinfull(x), std::sin(x), 0.001) << x;
    }
    EXPECT_NEAR(fastersinfull(0), 0, 1e-6);
    // An approximation may overshoot at the peak; this one must not exceed 1.
    EXPECT_LE(fastersinfull(std::numbers::pi_v<float> / 2), 1);
    // The result is not finite even for 1e30, which is a finite input, so callers must keep to
    // moderate angles.
    for (const double x : {kNaN, kInfinity, 1e30}) {
        EXPECT_FALSE(std::isfinite(fastersinfull(static_cast<float>(x))));
    }
}

}  // namespace
}  // namespace KIVO
