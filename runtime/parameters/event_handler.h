#pragma once

#include "events/event_variant.h"
#include "parameters/parameter_event_interface.h"

namespace KIVO {

/// The host side's receiver of what the patcher sends out. An event is valid for the length of the call.
///
/// A queued interface calls `eventsAvailable` and leaves the rest to `drainEvents`; a synchronous one calls
/// the handle operations at once, on the thread that runs the engine. A handler must outlive its
/// interface, and any block that was running when that was destroyed.
class EventHandler {
public:
    virtual ~EventHandler() = default;

    /// [audio] At most once a block. Arrange for `linkedInterface->drainEvents()` on another thread.
    virtual void eventsAvailable() = 0;

    virtual void handleParameterEvent(const ParameterEvent& /*event*/) {}
    virtual void handleMidiEvent(const MidiEvent& /*event*/) {}
    virtual void handleMessageEvent(const MessageEvent& /*event*/) {}
    virtual void handlePresetEvent(const PresetEvent& /*event*/) {}
    virtual void handleTempoEvent(const TempoEvent& /*event*/) {}
    virtual void handleTransportEvent(const TransportEvent& /*event*/) {}
    virtual void handleBeatTimeEvent(const BeatTimeEvent& /*event*/) {}
    virtual void handleTimeSignatureEvent(const TimeSignatureEvent& /*event*/) {}
    virtual void handleStartupEvent(const StartupEvent& /*event*/) {}

    /// The interface that serves this handler; null until one is created for it.
    ParameterEventInterface* linkedInterface = nullptr;
};

/// Calls the handler's operation for the event's kind; a kind that has none is dropped.
void deliverEvent(EventHandler& handler, const EventVariant& event);

}  // namespace KIVO
