/*
 * Links the callers' threads and the engine through two queues. Incoming changes are recorded in
 * `shadow_`, queued, and moved into the engine's list at the start of a block. Value reports
 * gather in `pending_`, go out at intervals through the outgoing queue, and reach the handler when
 * the host calls `drainEvents`. Without a handler, reports update `shadow_` directly and
 * `pending_` has no slots.
 */
#include "parameters/parameter_interface_async_impl.h"

#include <utility>

#include "engine/engine.h"

namespace KIVO {

template <typename Shadow>
ParameterInterfaceAsyncImpl<Shadow>::ParameterInterfaceAsyncImpl(Engine& engine, EventHandler* handler,
                                                                 Queue incoming, Queue outgoing)
    : engine_(engine), handler_(handler), incoming_(std::move(incoming)), outgoing_(std::move(outgoing)) {
    refreshParameterCountAndValues();
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::setParameterValue(ParameterIndex index, double value,
                                                            Milliseconds time) {
    // Constrained before it is recorded, so that the engine's echo can compare equal to the shadow
    // value; `this` as the source lets `drainEvents` recognise that echo.
    scheduleEvent(ParameterEvent{index, time, constrainParameterValue(index, value), this});
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::scheduleEvent(EventVariant event) {
    // Comes before the queuing: afterwards the engine may already have recorded a newer report,
    // which this value would overwrite.
    if (const auto* change = event.getIf<ParameterEvent>()) shadow_.record(*change);
    // A host without a handler has little reason to call `drainEvents`, so sending a preset also
    // frees the applied ones.
    if (event.getIf<PresetEvent>()) releaseRetiredPresets();
    incoming_->enqueue(event);
    if (isActive()) engine_.noteQueuedEvent();
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::drainEvents() {
    releaseRetiredPresets();
    if (!handler_) return;
    for (EventVariant event; outgoing_->dequeue(event);) {
        if (const auto* change = event.getIf<ParameterEvent>()) {
            // After a set to 0.5, the report of 0.5 tells the host nothing and is skipped. If 0.7
            // was set meanwhile, a report of 0.5 no longer matches, so it is recorded and
            // delivered, and the later report of 0.7 is then delivered too.
            const bool isOwnEcho = change->source == this && shadow_.holds(change->index, change->value);
            if (isOwnEcho) continue;
            shadow_.record(*change);
        }
        deliverEvent(*handler_, event);
    }
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::refreshParameterCountAndValues() {
    shadow_.refresh(engine_.reportedValues());
    // Only changes that are to be sent wait for their turn.
    pending_.reset(handler_ ? getNumParameters() : 0);
    lastPushTime_ = kNeverPushed;
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::notifyParameterValueChanged(const ParameterEvent& source,
                                                                      ParameterIndex index, double value) {
    const ParameterEvent change{index, source.time, value, source.source};
    // Without a handler there is no traffic to thin out, and a caller that hears of the change through
    // another interface must find it here.
    handler_ ? pending_.store(change) : shadow_.record(change);
}

template <typename Shadow>
size_t ParameterInterfaceAsyncImpl<Shadow>::drainIncomingQueueToEventList(EventList<EventVariant>& list,
                                                                          Milliseconds now, size_t room) {
    size_t moved = 0;
    // The room is tested first, since an event dequeued without room for it would be lost.
    for (EventVariant event; moved < room && incoming_->dequeue(event); ++moved) {
        event.postponeTo(now);
        list.addEvent(std::exchange(event, {}));
    }
    return moved;
}

// After a push at 100, a call at 110 returns and one at 115 sends. A call at 40, with the clock
// set back, sends at once.
template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::pushDirtyParameters(Milliseconds now) {
    // When the host sets its clock back, the reports must not wait for it to catch up.
    if (lastPushTime_ >= 0 && now >= lastPushTime_ && now < lastPushTime_ + kPushInterval) return;
    pending_.flush([this](const ParameterEvent& change) { pushOutgoingEvent(change); });
    lastPushTime_ = now;
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::pushOutgoingEvent(const EventVariant& event) {
    if (const auto* change = event.getIf<ParameterEvent>()) {
        // An older value that still waits would overwrite this one.
        pending_.discard(change->index);
        if (!handler_) shadow_.record(*change);
    }
    if (!handler_) return;
    outgoing_->enqueue(event);
    eventsWaiting_ = true;
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::notifyOutgoingEvents() {
    // The flag is set only past the handler check in `pushOutgoingEvent`, so `handler_` is not
    // null here. Clearing it gives one call for however many events were queued.
    if (std::exchange(eventsWaiting_, false)) handler_->eventsAvailable();
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::notifyParameterInterfaceDeleted() {
    engine_.queueServiceEvent({ServiceNotification::Type::StopServing, this});
}

template <typename Shadow>
const ParameterInterface& ParameterInterfaceAsyncImpl<Shadow>::parameterSource() const {
    return engine_;
}

template <typename Shadow>
void ParameterInterfaceAsyncImpl<Shadow>::releaseRetiredPresets() {
    // The caller's handle may outlive the engine, so the flag is asked before `engine_` is used.
    if (isActive()) engine_.releaseRetiredPresets();
}

// The member definitions live in this file, so another `Shadow` would need its own line here to
// link.
template class ParameterInterfaceAsyncImpl<ShadowValue>;
template class ParameterInterfaceAsyncImpl<AtomicShadowValue>;

}  // namespace KIVO
