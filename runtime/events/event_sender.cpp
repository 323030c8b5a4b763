#include "events/event_sender.h"

#include "support/overloaded.h"

namespace KIVO {

void EventSender::sendEvent(const EventVariant& event) const {
    EventTarget* target = event.getEventTarget();
    if (!target) target = defaultTarget_;
    if (!target) return;

    if (const auto* clock = event.getIf<ClockEvent>()) {
        target->processClockEvent(correctTime(clock->time), clock->clock, clock->hasValue, clock->value);
    } else if (const auto* midi = event.getIf<MidiEvent>()) {
        target->processMidiEvent(correctTime(midi->time), midi->port, midi->data.data(), midi->length);
    }
}

void PatcherEventSender::sendEvent(const EventVariant& event) const {
    const Milliseconds time = correctTime(event.getTime());
    event.visit(Overloaded{
        [&](const DataRefEvent& e) {
            if (e.type == DataRefEvent::Type::Updated) targetOf(e).processDataViewUpdate(e.index, time);
        },
        [&](const OutletEvent& e) { targetOf(e).processOutletEvent(e.sender, e.outlet, e.value, time); },
        [&](const ParameterEvent& e) { targetOf(e).processParameterEvent(e.index, e.value, time); },
        [&](const MessageEvent& e) { handleMessageEvent(e); },
        [&](const TempoEvent& e) { patcher_.processTempoEvent(time, e.tempo); },
        [&](const TransportEvent& e) { patcher_.processTransportEvent(time, e.state); },
        [&](const BeatTimeEvent& e) { patcher_.processBeatTimeEvent(time, e.position); },
        [&](const TimeSignatureEvent& e) {
            patcher_.processTimeSignatureEvent(time, e.numerator, e.denominator);
        },
        [&](const auto&) { EventSender::sendEvent(event); },
    });
}

void PatcherEventSender::handleMessageEvent(const MessageEvent& event) const {
    PatcherEventTarget& target = targetOf(event);
    const Milliseconds time = correctTime(event.time);
    switch (event.type) {
        case MessageEvent::Type::Number:
            target.processNumMessage(event.tag, event.objectId, time, event.number);
            break;
        case MessageEvent::Type::List: {
            const listbase<double> none;
            target.processListMessage(event.tag, event.objectId, time, event.list ? *event.list : none);
            break;
        }
        case MessageEvent::Type::Bang: target.processBangMessage(event.tag, event.objectId, time); break;
    }
}

}  // namespace KIVO
