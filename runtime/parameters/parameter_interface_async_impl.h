#pragma once

#include <atomic>
#include <memory>

#include "events/event_queue.h"
#include "parameters/event_handler.h"
#include "parameters/parameter_event_interface_impl.h"
#include "parameters/pending_changes.h"
#include "parameters/shadow_values.h"

namespace KIVO {

class Engine;

/// What the engine serves behind a `ParameterInterfaceAsync`: a queue each way, the values as the
/// callers' side knows them, and the changes that wait for their turn to be reported.
///
/// `Shadow` is `ShadowValue` or `AtomicShadowValue`.
template <typename Shadow>
class ParameterInterfaceAsyncImpl final : public ParameterEventInterfaceImpl {
public:
    using Queue = std::unique_ptr<EventQueueBase<EventVariant>>;

    /// Without a handler nothing goes out, and `outgoing` may be null.
    ParameterInterfaceAsyncImpl(Engine& engine, EventHandler* handler, Queue incoming, Queue outgoing);

    double getParameterValue(ParameterIndex index) const override { return shadow_.getParameterValue(index); }
    void setParameterValue(ParameterIndex index, double value, Milliseconds time) override;
    void scheduleEvent(EventVariant event) override;
    void drainEvents() override;

    void refreshParameterCountAndValues() override;
    void notifyParameterValueChanged(const ParameterEvent& source, ParameterIndex index,
                                     double value) override;
    size_t drainIncomingQueueToEventList(EventList<EventVariant>& list, Milliseconds now,
                                         size_t room) override;
    void pushDirtyParameters(Milliseconds now) override;
    void pushOutgoingEvent(const EventVariant& event) override;
    void notifyOutgoingEvents() override;

    bool isActive() const override { return active_; }
    void deactivate() override { active_ = false; }
    void notifyParameterInterfaceDeleted() override;

private:
    static constexpr Milliseconds kPushInterval = 15;
    static constexpr Milliseconds kNeverPushed = -1;

    const ParameterInterface& parameterSource() const override;
    void releaseRetiredPresets();

    Engine& engine_;
    EventHandler* handler_;
    Queue incoming_;
    Queue outgoing_;
    ShadowValues<Shadow> shadow_;
    std::atomic<bool> active_{true};

    // Only the thread that runs the engine touches these.
    PendingChanges pending_;
    Milliseconds lastPushTime_ = kNeverPushed;
    bool eventsWaiting_ = false;
};

extern template class ParameterInterfaceAsyncImpl<ShadowValue>;
extern template class ParameterInterfaceAsyncImpl<AtomicShadowValue>;

}  // namespace KIVO
