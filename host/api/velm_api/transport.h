#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// A transport: a host object with the float attribute "tempo". Before it goes away its clients hear "free",
/// which ends their attachments and references. A block that still reads it then reads its last values.
struct itm;

constexpr double ticks_per_beat = 480.0;

/// [main] The transport of that name; the empty name gives the one that the owner follows. It stays the
/// host's.
VELM_API itm* itm_getfromarg(void* owner, symbol* name);

/// [any] Count a user of the transport in and out.
VELM_API void itm_reference(itm* transport);
VELM_API void itm_dereference(itm* transport);

/// [real-time] Beats per minute.
VELM_API double itm_gettempo(const itm* transport);
/// [real-time] Nonzero while it runs.
VELM_API long itm_getstate(const itm* transport);
/// [real-time] The position; inside perform, that of the block's first frame.
VELM_API double itm_getticks(const itm* transport);
/// [real-time]
VELM_API void itm_gettimesignature(const itm* transport, long* numerator, long* denominator);

/// [real-time] `flags` is 0.
VELM_API void itm_pause(itm* transport);
VELM_API void itm_resume(itm* transport);
VELM_API void itm_seek(itm* transport, double old_ticks, double new_ticks, long flags);
VELM_API void itm_settimesignature(itm* transport, long numerator, long denominator, long flags);

}  // namespace lumo::velm
