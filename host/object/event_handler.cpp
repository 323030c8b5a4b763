#include "event_handler.h"

#include <utility>

namespace {

void callIfSet(const auto& callback, const auto&... arguments) {
    if (callback) callback(arguments...);
}

}  // namespace

VelmExternalEventHandler::VelmExternalEventHandler(quon::object_base& owner, KIVO::CoreObject& core,
                                                   Callbacks callbacks)
    : callbacks_(std::move(callbacks)) {
    using Type = KIVO::ParameterEventInterface::Type;
    drainTimer.emplace(owner, asHandler([this] { linkedInterface->drainEvents(); }));

    if (callbacks_.scheduleCallback) {
        triggerInterface_ = core.createParameterInterface(Type::Trigger, this);
        triggerInterface_->setScheduleCallback(callbacks_.scheduleCallback);
    }
    multiInterface_ =
        core.createParameterInterface(Type::AsyncConcurrent, triggerInterface_ ? nullptr : this);
}

void VelmExternalEventHandler::handleParameterEvent(const KIVO::ParameterEvent& event) {
    callIfSet(callbacks_.parameterChangedCallback, event.index);
}

void VelmExternalEventHandler::handleMidiEvent(const KIVO::MidiEvent& event) {
    callIfSet(callbacks_.midiCallback, event);
}

void VelmExternalEventHandler::handleMessageEvent(const KIVO::MessageEvent& event) {
    callIfSet(callbacks_.messageCallback, event);
}

void VelmExternalEventHandler::handlePresetEvent(const KIVO::PresetEvent& event) {
    if (event.type == KIVO::PresetEvent::Type::Touched) callIfSet(callbacks_.presetTouchedCallback);
}

void VelmExternalEventHandler::handleTempoEvent(const KIVO::TempoEvent& event) {
    callIfSet(callbacks_.tempoCallback, event);
}

void VelmExternalEventHandler::handleTransportEvent(const KIVO::TransportEvent& event) {
    callIfSet(callbacks_.transportCallback, event);
}

void VelmExternalEventHandler::handleBeatTimeEvent(const KIVO::BeatTimeEvent& event) {
    callIfSet(callbacks_.beatTimeCallback, event);
}

void VelmExternalEventHandler::handleTimeSignatureEvent(const KIVO::TimeSignatureEvent& event) {
    callIfSet(callbacks_.timeSignatureCallback, event);
}
