#pragma once

/// The C functions and records that Velm gives a plug-in, in namespace `lumo::velm`.
///
/// The record layouts, and the order of arguments, are this project's own.
///
/// Three host threads enter a plug-in, and every declaration says on which it may be used:
///   [main]       makes and frees classes and boxes, and runs queue elements and deferred calls;
///   [scheduler]  runs clocks and scheduled calls;
///   [audio]      runs perform routines, with denormals flushed to zero;
///   [any]        every thread. The call may lock or allocate unless it is also marked
///   [real-time]  neither blocks, locks nor allocates.
///
/// The host never holds a lock of its own while it calls a plug-in. Wherever a call names an owner, null
/// is tolerated. Texts and atoms that are passed in are copied unless the declaration says otherwise.

#include "velm_api/atoms.h"
#include "velm_api/attributes.h"
#include "velm_api/buffers.h"
#include "velm_api/dictionaries.h"
#include "velm_api/files.h"
#include "velm_api/objects.h"
#include "velm_api/ports.h"
#include "velm_api/records.h"
#include "velm_api/scheduling.h"
#include "velm_api/signals.h"
#include "velm_api/system.h"
#include "velm_api/transport.h"
#include "velm_api/views.h"
