#pragma once

#include <cstddef>
#include <ostream>

namespace test_support {

/// The calls that an audio thread must not make.
struct RealtimeViolations {
    std::size_t allocations = 0;  ///< malloc, calloc, realloc and the aligned forms, and so `new`.
    std::size_t frees = 0;        ///< Of a block; freeing null does not count.
    std::size_t locks = 0;        ///< pthread_mutex_lock, and so `std::mutex::lock`.

    std::size_t total() const { return allocations + frees + locks; }
    RealtimeViolations& operator+=(const RealtimeViolations& more) {
        allocations += more.allocations;
        frees += more.frees;
        locks += more.locks;
        return *this;
    }
    bool operator==(const RealtimeViolations&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const RealtimeViolations& violations);

/// Counts those calls on the calling thread from its construction on, whichever library makes them, one
/// loaded with dlopen included.
///
///     if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
///     const RealtimeProbe probe;
///     playBlocks();
///     EXPECT_EQ(probe.violations(), RealtimeViolations{});
class RealtimeProbe {
public:
    static constexpr const char* kUnavailable = "the sanitizer has malloc and the mutexes to itself";

    /// False in a sanitizer build, where every count stays 0.
    static bool isAvailable();

    RealtimeProbe();

    /// So far. Call it on the thread that made the probe.
    RealtimeViolations violations() const;

private:
    RealtimeViolations start_;
};

}  // namespace test_support
