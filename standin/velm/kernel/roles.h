#pragma once

namespace standin {

enum class Role { None, Main, Scheduler, Audio };

/// Gives the calling thread a role for the length of a scope. The audio role flushes denormals to zero.
class ScopedRole {
public:
    explicit ScopedRole(Role role);
    ScopedRole(const ScopedRole&) = delete;
    ScopedRole& operator=(const ScopedRole&) = delete;
    ~ScopedRole();

private:
    Role earlierRole_;
    unsigned earlierFloatMode_ = 0;
};

/// Whether real threads run beside the main one, so that sleeping lets something happen.
void setThreadsAreReal(bool real);

/// [any] How often a thread in the role has begun a `systhread_sleep`: a test can tell by it that a plug-in
/// waits.
long sleepsIn(Role role);

}  // namespace standin
