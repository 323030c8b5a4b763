#pragma once

#include <memory>

#include "interfaces/engine_interface.h"
#include "interfaces/event_target.h"
#include "interfaces/process_interface.h"

namespace KIVO {

/// A separately built object that a patcher runs like one of its own, and that can receive clock and
/// MIDI events.
class ExternalBase : public ProcessInterface, public EngineLink, public EventTarget {
public:
    EventTarget* getEventTarget() { return this; }
};

/// The single owner of an external object.
template <typename T>
using HolderPtr = std::unique_ptr<T>;

}  // namespace KIVO
