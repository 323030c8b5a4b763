#pragma once

/// `lumo::quon` turns a C++ class into a Velm object class. The class declares its ports, messages and
/// attributes as members, and the plug-in's entry point registers it:
///
///     class doubler : public object<doubler> {
///         inlet<> in_{*this, "A number"};
///         outlet<> out_{*this, "Twice the number"};
///         message<threadsafe::any_thread> number_{*this, "float", [this](const atoms& list, int) {
///             out_.send({2 * list[0].as_float()});
///             return atoms{};
///         }};
///     };
///
///     VELM_API void ext_main(void* resources) {
///         wrap_as_velm_external<doubler>("doubler", "doubler", resources);
///     }
///
/// Registration builds one throw-away instance, without a host object, to see what the class declares.
/// Every box must declare the same. A class that also derives from `vector_operator` processes signals.
/// The thread marks, [main] and the others, are those of velm_api.h.

#include "quon/atom.h"
#include "quon/atoms.h"
#include "quon/attribute.h"
#include "quon/buffer_lock.h"
#include "quon/class_registration.h"
#include "quon/error.h"
#include "quon/host_handle.h"
#include "quon/host_room.h"
#include "quon/inlet.h"
#include "quon/lifeline.h"
#include "quon/logger.h"
#include "quon/message.h"
#include "quon/object.h"
#include "quon/outlet.h"
#include "quon/path.h"
#include "quon/queue.h"
#include "quon/quonwrap.h"
#include "quon/symbol.h"
#include "quon/timer.h"
#include "quon/vector_operator.h"
