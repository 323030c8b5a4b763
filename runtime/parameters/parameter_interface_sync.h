#pragma once

#include "parameters/event_handler.h"
#include "parameters/parameter_event_interface_impl.h"
#include "parameters/shadow_values.h"

namespace KIVO {

class EngineCore;

/// An interface without queues: it writes into the engine's event lists, and calls its handler the moment
/// the engine sends something. It must not be used, made or destroyed while another thread runs the
/// engine, and must be destroyed before the engine.
class ParameterInterfaceSync : public ParameterEventInterfaceImpl {
public:
    /// `handler` may be null.
    ParameterInterfaceSync(EngineCore& engine, EventHandler* handler);
    ParameterInterfaceSync(const ParameterInterfaceSync&) = delete;
    ParameterInterfaceSync& operator=(const ParameterInterfaceSync&) = delete;
    ~ParameterInterfaceSync() override;

    void setParameterValue(ParameterIndex index, double value, Milliseconds time) final;
    /// A request for the preset is answered before this returns.
    void scheduleEvent(EventVariant event) override;

    void refreshParameterCountAndValues() final;
    void notifyParameterValueChanged(const ParameterEvent& source, ParameterIndex index, double value) final;
    void pushOutgoingEvent(const EventVariant& event) final;

    void drainEvents() final {}
    size_t drainIncomingQueueToEventList(EventList<EventVariant>& /*list*/, Milliseconds /*now*/,
                                         size_t /*room*/) final {
        return 0;
    }
    void pushDirtyParameters(Milliseconds /*now*/) final {}
    void notifyOutgoingEvents() final {}
    bool isActive() const final { return true; }
    void deactivate() final {}
    void notifyParameterInterfaceDeleted() final {}

protected:
    EngineCore& engine() const { return engine_; }

private:
    const ParameterInterface& parameterSource() const final;

    EngineCore& engine_;
    EventHandler* handler_;
    ShadowValues<ShadowValue> reported_;  ///< What the handler already knows.
};

/// Lets a host drive the patcher event by event, without blocks: each event scheduled is dispatched at
/// once, with everything due before it. The engine's time does not move.
class ParameterInterfaceTrigger final : public ParameterInterfaceSync {
public:
    using ParameterInterfaceSync::ParameterInterfaceSync;

    void scheduleEvent(EventVariant event) override;
    void setScheduleCallback(const ScheduleCallback& callback) override;
};

}  // namespace KIVO
