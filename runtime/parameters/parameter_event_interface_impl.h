#pragma once

#include "events/event_list.h"
#include "parameters/forwarding_parameters.h"
#include "parameters/parameter_event_interface.h"

namespace KIVO {

/// The side of a parameter interface that faces the engine, which calls it on the thread that runs it.
class ParameterEventInterfaceImpl : public ForwardingParameters<ParameterEventInterface> {
public:
    /// A new patcher was installed.
    virtual void refreshParameterCountAndValues() = 0;

    /// The patcher reported a value. `source` is the event that caused it, or a default one.
    virtual void notifyParameterValueChanged(const ParameterEvent& source, ParameterIndex index,
                                             double value) = 0;

    /// At the start of a block: moves what was queued into the list, no earlier than `now`, but no more
    /// than `room` events, so that the list need not grow; the rest wait, in order, for the next call.
    /// Gives how many it moved.
    virtual size_t drainIncomingQueueToEventList(EventList<EventVariant>& list, Milliseconds now,
                                                 size_t room) = 0;

    /// At the end of a block: sends what changed, at most once every 15 ms of engine time.
    virtual void pushDirtyParameters(Milliseconds now) = 0;

    virtual void pushOutgoingEvent(const EventVariant& event) = 0;

    /// Last in a block: tells the handler if events wait.
    virtual void notifyOutgoingEvents() = 0;

    /// [any] False once the engine has stopped serving the interface.
    virtual bool isActive() const = 0;
    virtual void deactivate() = 0;

    /// [main] The owner has let go; asks the engine, under a mutex, to stop serving the interface.
    virtual void notifyParameterInterfaceDeleted() = 0;
};

}  // namespace KIVO
