/*
 * Maps the kernel's mutex, memory and string helpers onto the standard library.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "velm_api.h"

namespace lumo::velm {

// Recursive, so a thread may lock again what it already holds.
struct mutex : std::recursive_mutex {};

mutex* systhread_mutex_new(long /*flags*/) {
    return new mutex;
}

void systhread_mutex_lock(mutex* target) {
    target->lock();
}

void systhread_mutex_unlock(mutex* target) {
    target->unlock();
}

void systhread_mutex_free(mutex* target) {
    delete target;
}

void* sysmem_newptr(long bytes) {
    // Zero bytes still ask for one, as malloc may answer null for none.
    return bytes < 0 ? nullptr : std::malloc(std::max(bytes, 1L));
}

void sysmem_freeptr(void* memory) {
    std::free(memory);
}

char* strncpy_zero(char* target, const char* source, long size) {
    if (size <= 0) return target;
    // With size 4, "hello" becomes "hel" and its terminator.
    const size_t length = strnlen(source, size - 1);
    std::memmove(target, source, length);
    target[length] = '\0';
    return target;
}

}  // namespace lumo::velm
