#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// [real-time] The time in milliseconds; inside perform, that of the block's first frame.
/// It never runs backwards.
VELM_API double gettime_forobject(void* owner);

/// [any] The scheduler that serves an object. It stays the host's.
VELM_API object* scheduler_fromobject(void* owner);

/// [any] The length of a host time object in milliseconds.
VELM_API double time_getms(const object* time);

using callback = void(void* argument);

/// A host object that calls a function on the scheduler thread, once for each arming.
struct clock;

/// [any] The caller frees the clock with `object_free`, which cancels it and waits for a callback that runs
/// on another thread. So never free it while holding a lock that the callback takes.
VELM_API clock* clock_new(void* argument, callback* function);
/// [real-time] Arms the clock, in place of any earlier arming. Clocks due at one time fire in arming order.
VELM_API void clock_fdelay(clock* target, double milliseconds);
/// [real-time] Disarms the clock. It does not wait for a callback that has begun.
VELM_API void clock_unset(clock* target);

/// A queue element: calls a function on the main thread, once however often it was set before it ran.
struct qelem;

/// [any]
VELM_API qelem* qelem_new(void* argument, callback* function);
/// [real-time]
VELM_API void qelem_set(qelem* target);
/// [any] Cancels the element and waits for a callback that runs on another thread. Null is ignored.
VELM_API void qelem_free(qelem* target);

/// The selector is handed back unread, so it may be any pointer. The atoms last until the call returns.
using deferred_call = void(void* owner, symbol* selector, short count, const atom* atoms);

/// [real-time] Each posts a call with a copy of the atoms (not of dictionaries that they point to).
/// Freeing the owner does not drop it: a call that would reach a freed owner is a fault, so one that may
/// come late names no owner. They allocate only for more than 4 atoms or 1024 waiting calls.
/// `defer` runs the call later on the main thread, in the order of posting; `schedulef` runs it on the
/// scheduler thread once `gettime_forobject` has reached `time`.
VELM_API void defer(void* owner, deferred_call* function, symbol* selector, short count, const atom* atoms);
VELM_API void schedulef(void* owner, deferred_call* function, double time, symbol* selector, short count,
                        const atom* atoms);

}  // namespace lumo::velm
