#pragma once

#include "host_binding.h"

/// One of the host's recursive mutexes, for the standard lock guards.
class HostMutex {
public:
    HostMutex() = default;
    HostMutex(const HostMutex&) = delete;
    HostMutex& operator=(const HostMutex&) = delete;
    ~HostMutex() { velm::systhread_mutex_free(mMutex); }

    void lock() { velm::systhread_mutex_lock(mMutex); }
    void unlock() { velm::systhread_mutex_unlock(mMutex); }

private:
    velm::mutex* mMutex = velm::systhread_mutex_new(0);
};
