/*
 * Passes events straight into the engine and reports straight to the handler, all on the calling
 * thread. `reported_` remembers what the handler was last told, and serves only to suppress
 * echoes; parameter values are read from the engine itself. The trigger kind adds a step that
 * makes the engine catch up after each scheduled event.
 */
#include "parameters/parameter_interface_sync.h"

#include <utility>

#include "engine/engine_core.h"

namespace KIVO {

ParameterInterfaceSync::ParameterInterfaceSync(EngineCore& engine, EventHandler* handler)
    : engine_(engine), handler_(handler) {
    // Filled before the engine starts serving, because a report for an index past the table would
    // not be remembered.
    refreshParameterCountAndValues();
    engine_.startServing(this);
    if (handler_) handler_->linkedInterface = this;
}

ParameterInterfaceSync::~ParameterInterfaceSync() {
    engine_.stopServing(this);
}

void ParameterInterfaceSync::setParameterValue(ParameterIndex index, double value, Milliseconds time) {
    scheduleEvent(ParameterEvent{index, time, value, this});
}

void ParameterInterfaceSync::scheduleEvent(EventVariant event) {
    event.postponeTo(engine_.getCurrentTime());
    const auto* preset = event.getIf<PresetEvent>();
    if (preset && preset->type == PresetEvent::Type::Get) {
        engine_.handlePresetEvent(*preset);
    } else {
        engine_.scheduleEvent(std::move(event));
    }
}

void ParameterInterfaceSync::refreshParameterCountAndValues() {
    reported_.refresh(engine_);
}

void ParameterInterfaceSync::notifyParameterValueChanged(const ParameterEvent& source, ParameterIndex index,
                                                         double value) {
    // A set to 0.5 that takes effect as 0.5 is reported once, and setting 0.5 again stays silent.
    // A set to 2 that the engine turns into 1 is no echo, so the handler hears of the 1 every
    // time.
    const bool isOwnEcho =
        source.source == this && source.index == index && source.value == value && !source.target;
    if (isOwnEcho && reported_.holds(index, value)) return;
    pushOutgoingEvent(ParameterEvent{index, source.time, value, source.source ? source.source : this});
}

void ParameterInterfaceSync::pushOutgoingEvent(const EventVariant& event) {
    if (!handler_) return;
    // Recorded before delivery, so that a report caused from inside the handler compares with the
    // new value.
    if (const auto* change = event.getIf<ParameterEvent>()) reported_.record(*change);
    deliverEvent(*handler_, event);
}

const ParameterInterface& ParameterInterfaceSync::parameterSource() const {
    return engine_;
}

void ParameterInterfaceTrigger::scheduleEvent(EventVariant event) {
    // Read first, because the event is moved away on the next line.
    const Milliseconds time = event.getTime();
    ParameterInterfaceSync::scheduleEvent(std::move(event));
    engine().catchUpTo(time);
}

void ParameterInterfaceTrigger::setScheduleCallback(const ScheduleCallback& callback) {
    engine().setScheduleCallback(callback);
}

}  // namespace KIVO
