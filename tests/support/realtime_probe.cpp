/*
 * Counts the allocations, frees and mutex locks of each thread. Where the probe is available, the
 * functions below stand in for the C library's, add to the calling thread's totals and pass the
 * call on. A probe copies the totals when it is made and later reports the difference, so it has
 * to be asked on the thread that made it.
 */
#include "realtime_probe.h"

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace test_support {
namespace {

// Initialised at compile time, so malloc can count here however early it is called.
constinit thread_local RealtimeViolations threadTotals;

}  // namespace

std::ostream& operator<<(std::ostream& stream, const RealtimeViolations& violations) {
    return stream << violations.allocations << " allocations, " << violations.frees << " frees, "
                  << violations.locks << " locks";
}

bool RealtimeProbe::isAvailable() {
    return REALTIME_PROBE_AVAILABLE;
}

RealtimeProbe::RealtimeProbe() : start_(threadTotals) {}

RealtimeViolations RealtimeProbe::violations() const {
    return {threadTotals.allocations - start_.allocations, threadTotals.frees - start_.frees,
            threadTotals.locks - start_.locks};
}

}  // namespace test_support

#if REALTIME_PROBE_AVAILABLE

// A program's own definitions take the place of the C library's for every library in the process. The
// allocator is reached by its second names, because dlsym itself may allocate.
#pragma GCC visibility push(default)
extern "C" {

void* realMalloc(size_t bytes) __asm__("__libc_malloc");
void* realCalloc(size_t count, size_t bytes) __asm__("__libc_calloc");
void* realRealloc(void* block, size_t bytes) __asm__("__libc_realloc");
void* realMemalign(size_t alignment, size_t bytes) __asm__("__libc_memalign");
void realFree(void* block) __asm__("__libc_free");

void* malloc(size_t bytes) noexcept {
    ++test_support::threadTotals.allocations;
    return realMalloc(bytes);
}

void* calloc(size_t count, size_t bytes) noexcept {
    ++test_support::threadTotals.allocations;
    return realCalloc(count, bytes);
}

// Counts as one allocation even if the block stays in place, and never as a free.
void* realloc(void* block, size_t bytes) noexcept {
    ++test_support::threadTotals.allocations;
    return realRealloc(block, bytes);
}

void* memalign(size_t alignment, size_t bytes) noexcept {
    ++test_support::threadTotals.allocations;
    return realMemalign(alignment, bytes);
}

void* aligned_alloc(size_t alignment, size_t bytes) noexcept {
    // The counting happens in memalign; adding to the total here would count the call twice.
    return memalign(alignment, bytes);
}

int posix_memalign(void** block, size_t alignment, size_t bytes) noexcept {
    *block = memalign(alignment, bytes);
    return *block ? 0 : ENOMEM;
}

void free(void* block) noexcept {
    // Freeing null does nothing, so it is not counted.
    if (block) ++test_support::threadTotals.frees;
    realFree(block);
}

int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
    // Not a static with an initialiser, whose guard could itself take a mutex.
    static constinit std::atomic<void*> realLock{nullptr};
    // RTLD_NEXT looks past this definition; finding this function again would recurse without end.
    // Threads that race here store the same address.
    if (!realLock) realLock = dlsym(RTLD_NEXT, "pthread_mutex_lock");
    ++test_support::threadTotals.locks;
    return reinterpret_cast<int (*)(pthread_mutex_t*)>(realLock.load())(mutex);
}

}  // extern "C"
#pragma GCC visibility pop

#endif
