#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// [real-time] Nonzero on the main, the scheduler and the audio thread, in this order.
VELM_API long systhread_ismainthread();
VELM_API long systhread_istimerthread();
VELM_API long systhread_isaudiothread();

/// [main] [scheduler] A host whose threads take turns returns at once, with nothing having run. So bound a
/// wait by counting sleeps, not by reading a clock.
VELM_API void systhread_sleep(long milliseconds);

/// A recursive mutex.
struct mutex;

/// [any] `flags` is 0. Free the mutex unlocked.
VELM_API mutex* systhread_mutex_new(long flags);
VELM_API void systhread_mutex_lock(mutex* target);
VELM_API void systhread_mutex_unlock(mutex* target);
VELM_API void systhread_mutex_free(mutex* target);

/// [any] Memory that may pass between host and plug-in. Null when there is none to be had.
VELM_API void* sysmem_newptr(long bytes);
/// [any] Null is ignored.
VELM_API void sysmem_freeptr(void* memory);

/// [real-time] Copies as much of a text as fits into `size` bytes with its closing zero.
VELM_API char* strncpy_zero(char* target, const char* source, long size);

/// [any] Each writes one line to the console, attributed to the owner.
VELM_API void object_post(const void* owner, const char* format, ...) __attribute__((format(printf, 2, 3)));
VELM_API void object_warn(const void* owner, const char* format, ...) __attribute__((format(printf, 2, 3)));
VELM_API void object_error(const void* owner, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace lumo::velm
