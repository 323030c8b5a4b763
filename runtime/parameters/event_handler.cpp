/*
 * Maps the kind of one event to one call on the handler, made on the calling thread.
 */
#include "parameters/event_handler.h"

#include "support/overloaded.h"

namespace KIVO {

void deliverEvent(EventHandler& handler, const EventVariant& event) {
    // The generic lambda matches less closely than one that names the exact type, so it gets just
    // the kinds not listed. A new kind of event is dropped silently until it has a line here.
    event.visit(Overloaded{
        [&](const MidiEvent& e) { handler.handleMidiEvent(e); },
        [&](const ParameterEvent& e) { handler.handleParameterEvent(e); },
        [&](const MessageEvent& e) { handler.handleMessageEvent(e); },
        [&](const PresetEvent& e) { handler.handlePresetEvent(e); },
        [&](const TempoEvent& e) { handler.handleTempoEvent(e); },
        [&](const TransportEvent& e) { handler.handleTransportEvent(e); },
        [&](const BeatTimeEvent& e) { handler.handleBeatTimeEvent(e); },
        [&](const TimeSignatureEvent& e) { handler.handleTimeSignatureEvent(e); },
        [&](const StartupEvent& e) { handler.handleStartupEvent(e); },
        [](const auto&) {},
    });
}

}  // namespace KIVO
