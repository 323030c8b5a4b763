/*
 * Checks that a probe counts the allocation, the free and the lock made inside a library loaded
 * with dlopen, but not the same calls made by another thread.
 */
#include "realtime_probe.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace test_support {
namespace {

TEST(RealtimeProbe, CountsTheCallsOfALoadedLibraryOnItsOwnThreadOnly) {
    if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
    void* library = dlopen(PROBED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto misbehave = reinterpret_cast<void (*)()>(dlsym(library, "misbehave"));

    std::atomic<bool> othersTurn{false};
    std::thread other([&] {
        while (!othersTurn) std::this_thread::yield();
        misbehave();
        othersTurn = false;
    });

    // The other thread is started before the probe and joined after the last reading, because
    // starting a thread allocates on this one and would spoil the counts.
    const RealtimeProbe probe;
    othersTurn = true;
    while (othersTurn) std::this_thread::yield();
    const RealtimeViolations afterOther = probe.violations();
    misbehave();
    const RealtimeViolations afterOwn = probe.violations();
    other.join();

    EXPECT_EQ(afterOther, RealtimeViolations{});
    EXPECT_EQ(afterOwn, (RealtimeViolations{.allocations = 1, .frees = 1, .locks = 1}));
}

}  // namespace
}  // namespace test_support
