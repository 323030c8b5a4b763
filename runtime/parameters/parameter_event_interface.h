#pragma once

#include <functional>

#include "events/event_variant.h"
#include "interfaces/parameter_interface.h"

namespace KIVO {

/// Told the time of every clock event that the patcher schedules.
using ScheduleCallback = std::function<void(Milliseconds)>;

/// The door through which the host side sends events to a running patcher and hears from it; made by
/// `CoreObject::createParameterInterface`. A time in the past, such as 0, means as soon as possible.
/// What one thread sends through one interface for the same time takes effect in the order sent.
class ParameterEventInterface : public ParameterInterface {
public:
    enum class Type {
        /// Queued for the next block, from one thread at a time. With a handler, the same thread drains.
        AsyncReaderWriter = 0,
        /// [any] Queued for the next block. `getParameterValue` gives the value last set or reported.
        AsyncConcurrent = 1,
        /// Works on the engine itself and calls the handler as things happen. So every use, including
        /// `getParameterValue`, creation and destruction, needs the engine to itself.
        Sync = 2,
        /// As `Sync`, but scheduling an event also dispatches everything due by its time. Called from
        /// inside the engine, by a handler, it only lists the event.
        Trigger = 3,
    };

    virtual void scheduleEvent(EventVariant event) = 0;

    /// Only the trigger kind keeps it. A host without blocks answers the callback by scheduling a
    /// `UniversalEvent` at that time.
    virtual void setScheduleCallback(const ScheduleCallback& /*callback*/) {}

    /// [any] One thread at a time. Hands the waiting outgoing events to the handler, on the calling thread,
    /// and frees the presets that have been applied.
    virtual void drainEvents() = 0;
};

}  // namespace KIVO
