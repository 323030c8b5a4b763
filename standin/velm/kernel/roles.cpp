/*
 * Tells the kernel's thread questions what role the calling thread plays, from a thread-local
 * value that nested scopes set and put back. Sleeps are counted by that role, and really happen
 * only while real threads run.
 */
#include "kernel/roles.h"

#include <pmmintrin.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "velm_api.h"

namespace standin {
namespace {

constinit thread_local Role currentRole = Role::None;
constinit std::atomic<bool> threadsAreReal = false;
constinit std::array<std::atomic<long>, 4> sleeps{};

}  // namespace

ScopedRole::ScopedRole(Role role) : earlierRole_(std::exchange(currentRole, role)) {
    if (role != Role::Audio) return;
    earlierFloatMode_ = _mm_getcsr();
    _mm_setcsr(earlierFloatMode_ | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
}

ScopedRole::~ScopedRole() {
    // The current role is still this scope's own here, as inner scopes have put theirs back; so it
    // must be checked before the role is restored.
    if (currentRole == Role::Audio) _mm_setcsr(earlierFloatMode_);
    currentRole = earlierRole_;
}

void setThreadsAreReal(bool real) {
    threadsAreReal = real;
}

long sleepsIn(Role role) {
    return sleeps.at(static_cast<size_t>(role));
}

}  // namespace standin

namespace lumo::velm {

using standin::Role;

long systhread_ismainthread() {
    return standin::currentRole == Role::Main;
}

long systhread_istimerthread() {
    return standin::currentRole == Role::Scheduler;
}

long systhread_isaudiothread() {
    return standin::currentRole == Role::Audio;
}

void systhread_sleep(long milliseconds) {
    // Counted before the wait, so that another thread can see that this one has begun to sleep.
    ++standin::sleeps.at(static_cast<size_t>(standin::currentRole));
    if (standin::threadsAreReal) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace lumo::velm
