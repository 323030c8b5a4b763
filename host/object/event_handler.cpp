/*
 * Passes the runtime's events on to the box's callbacks. The constructor gives this handler to one
 * interface only: the trigger interface if there is a schedule callback, else the queued one. With
 * the queued one, eventsAvailable sets the timer, the timer drains the queue, and the drain leads
 * to the handle methods.
 */
#include "event_handler.h"

#include <utility>

namespace {

// Calling an empty std::function would throw, so an unset callback is tested for here.
void callIfSet(const auto& callback, const auto&... arguments) {
    if (callback) callback(arguments...);
}

}  // namespace

VelmExternalEventHandler::VelmExternalEventHandler(quon::object_base& owner, KIVO::CoreObject& core,
                                                   Callbacks callbacks)
    : mCallbacks(std::move(callbacks)) {
    using Type = KIVO::ParameterEventInterface::Type;
    // Made before the interfaces, because eventsAvailable uses the timer unchecked and may be
    // called once an interface knows this handler.
    mDrainTimer.emplace(owner, asHandler([this] { linkedInterface->drainEvents(); }));

    if (mCallbacks.scheduleCallback) {
        mTriggerInterface = core.createParameterInterface(Type::Trigger, this);
        mTriggerInterface->setScheduleCallback(mCallbacks.scheduleCallback);
    }
    mMultiInterface =
        core.createParameterInterface(Type::AsyncConcurrent, mTriggerInterface ? nullptr : this);
}

void VelmExternalEventHandler::handleParameterEvent(const KIVO::ParameterEvent& event) {
    // Only the index is passed on; a callback that wants the value has to ask for it.
    callIfSet(mCallbacks.parameterChangedCallback, event.index);
}

void VelmExternalEventHandler::handleMidiEvent(const KIVO::MidiEvent& event) {
    callIfSet(mCallbacks.midiCallback, event);
}

void VelmExternalEventHandler::handleMessageEvent(const KIVO::MessageEvent& event) {
    callIfSet(mCallbacks.messageCallback, event);
}

void VelmExternalEventHandler::handlePresetEvent(const KIVO::PresetEvent& event) {
    // Preset events of other types are dropped.
    if (event.type == KIVO::PresetEvent::Type::Touched) callIfSet(mCallbacks.presetTouchedCallback);
}

void VelmExternalEventHandler::handleTempoEvent(const KIVO::TempoEvent& event) {
    callIfSet(mCallbacks.tempoCallback, event);
}

void VelmExternalEventHandler::handleTransportEvent(const KIVO::TransportEvent& event) {
    callIfSet(mCallbacks.transportCallback, event);
}

void VelmExternalEventHandler::handleBeatTimeEvent(const KIVO::BeatTimeEvent& event) {
    callIfSet(mCallbacks.beatTimeCallback, event);
}

void VelmExternalEventHandler::handleTimeSignatureEvent(const KIVO::TimeSignatureEvent& event) {
    callIfSet(mCallbacks.timeSignatureCallback, event);
}
