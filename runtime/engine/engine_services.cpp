// What a patcher may ask of the engine: the operations of `EngineInterface`.

#include <algorithm>
#include <utility>

#include "engine/engine_core.h"
#include "support/truncate.h"

namespace KIVO {

void EngineCore::scheduleClockEvent(EventTarget* target, ClockIndex clock, Milliseconds time) {
    scheduleClock({.clock = clock, .time = time, .target = target});
}

void EngineCore::scheduleClockEventWithValue(EventTarget* target, ClockIndex clock, Milliseconds time,
                                             double value) {
    scheduleClock({.clock = clock, .time = time, .value = value, .hasValue = true, .target = target});
}

void EngineCore::scheduleClock(const ClockEvent& event) {
    scheduleEvent(event);
    // Called once the event is in the scheduler, so that the callback can already count on it.
    if (scheduleCallback_) scheduleCallback_(event.time);
}

void EngineCore::flushClockEvents(EventTarget* target, ClockIndex clock, bool execute) {
    // Null says that the call carried no value, which a zero could not.
    flushClock(target, clock, nullptr, execute);
}

void EngineCore::flushClockEventsWithValue(EventTarget* target, ClockIndex clock, double value,
                                           bool execute) {
    flushClock(target, clock, &value, execute);
}

void EngineCore::flushClock(EventTarget* target, ClockIndex clock, const double* value, bool execute) {
    const PatcherEventSender sender(*patcher_, now_);
    scheduler_.flushClock(target, clock, value, execute ? &sender : nullptr);
}

void EngineCore::sendOutlet(EngineLink* sender, size_t outlet, double value, std::int64_t sampleOffset) {
    PatcherEventTarget* target = sender->getOutletTarget();
    // While the patcher renders, this block's events have already been dispatched, so the value
    // becomes an event one full block later plus its offset. With a block size of 64, an offset of
    // 16 and 48000 Hz, that is 80 samples, about 1.67 ms after `now_`. At any other time the
    // target gets the value at once, or nothing happens if there is none.
    if (patcherRunning_) {
        const double delay =
            static_cast<double>(patcher_->getMaxBlockSize()) + static_cast<double>(sampleOffset);
        scheduleEvent(
            OutletEvent{now_ + delay * (1000 / patcher_->getSampleRate()), sender, outlet, value, target});
    } else if (target) {
        target->processOutletAtCurrentTime(sender, outlet, value);
    }
}

void EngineCore::sendDataRefUpdated(DataRefIndex index) {
    // During a dispatch the patcher is told at once, with the time of the event that caused the
    // update. Otherwise the update waits in the scheduler like any other event.
    if (const EventVariant* cause = scheduler_.currentEvent()) {
        patcher_->processDataViewUpdate(index, cause->getTime());
    } else {
        scheduleDataRefUpdate(index);
    }
}

void EngineCore::scheduleDataRefUpdate(DataRefIndex index) {
    scheduleEvent(DataRefEvent{index, now_, DataRefEvent::Type::Updated, patcher_->getOutletTarget()});
}

void EngineCore::sendOutgoingEvent(const EventVariant& event) {
    forEachServed([&](auto& interface) { interface.pushOutgoingEvent(event); });
}

void EngineCore::sendMidiEvent(int port, int status, int data1, int data2, Milliseconds time) {
    sendMidi(MidiEvent(time, port, status, data1, data2));
}

void EngineCore::sendMidiEventList(int port, const listbase<double>& bytes, Milliseconds time) {
    // Splits the bytes into events of at most `data.size()` each. If that were 3, then 7 bytes
    // would go out as 3, 3 and 1. The inner loop advances `first`, and an empty list sends
    // nothing.
    for (size_t first = 0; first < bytes.length();) {
        MidiEvent event(time, port, 0, 0, 0);
        event.length = std::min(event.data.size(), bytes.length() - first);
        for (size_t i = 0; i < event.length; ++i) {
            // Going through a wide integer keeps the low eight bits, so 300 becomes 44. Converting
            // an out-of-range double straight to a byte would be undefined.
            event.data[i] = static_cast<std::uint8_t>(truncateTo<std::int64_t>(bytes[first++]));
        }
        sendMidi(event);
    }
}

void EngineCore::sendMidi(MidiEvent event) {
    // Nothing is sent into the past: at 100, a time of 95 becomes 100. The order of the arguments
    // matters, as a time that is not a number compares false and so gives `now_`.
    event.time = std::max(now_, event.time);
    // Null outside a block or when the host gave no list. The interfaces get the event either way.
    if (midiOutput_) midiOutput_->addEvent(event);
    sendOutgoingEvent(event);
}

MessageEvent EngineCore::makeMessage(MessageEvent::Type type, Tag tag, Tag objectId,
                                     Milliseconds time) const {
    return {
        .tag = tag, .objectId = objectId, .time = time, .type = type, .target = patcher_->getOutletTarget()};
}

void EngineCore::sendNumMessage(Tag tag, Tag objectId, double number, Milliseconds time) {
    MessageEvent message = makeMessage(MessageEvent::Type::Number, tag, objectId, time);
    message.number = number;
    sendOutgoingEvent(std::move(message));
}

void EngineCore::sendListMessage(Tag tag, Tag objectId, const listbase<double>& list, Milliseconds time) {
    forEachServed([&](auto& interface) {
        MessageEvent message = makeMessage(MessageEvent::Type::List, tag, objectId, time);
        // Each interface gets its own copy of the list. Sent through `sendOutgoingEvent`, copies
        // of one message would all share a single list through the pointer.
        message.list = std::make_shared<listbase<double>>(list);
        interface.pushOutgoingEvent(std::move(message));
    });
}

void EngineCore::sendBangMessage(Tag tag, Tag objectId, Milliseconds time) {
    sendOutgoingEvent(makeMessage(MessageEvent::Type::Bang, tag, objectId, time));
}

void EngineCore::sendTempoEvent(double beatsPerMinute) {
    sendOutgoingEvent(TempoEvent{now_, beatsPerMinute});
}

void EngineCore::sendTransportEvent(TransportState state) {
    sendOutgoingEvent(TransportEvent{now_, state});
}

void EngineCore::sendBeatTimeEvent(double beats) {
    sendOutgoingEvent(BeatTimeEvent{now_, beats});
}

void EngineCore::sendTimeSignatureEvent(int numerator, int denominator) {
    sendOutgoingEvent(TimeSignatureEvent{now_, numerator, denominator});
}

void EngineCore::notifyParameterValueChanged(ParameterIndex index, double value, bool ignoreValue) {
    const EventVariant* current = ignoreValue ? nullptr : scheduler_.currentEvent();
    const ParameterEvent* cause = current ? current->getIf<ParameterEvent>() : nullptr;
    // Tells the interfaces which parameter event led to the change. If an event for parameter 3
    // makes the patcher change parameter 5, the source is the event for 3. With no such event, or
    // when `ignoreValue` is set, it is a default one.
    const ParameterEvent source = cause ? *cause : ParameterEvent{};

    // Recorded before anyone is told, so that a handler that reads `reportedValues` finds the new
    // value.
    reportedValues_.record({.index = index, .value = value});
    // In quiet times the change goes out as an event of its own, which keeps only the `source`
    // field of its cause. Otherwise each interface gets the whole cause and decides for itself.
    if (quiet_) {
        sendOutgoingEvent(ParameterEvent{index, now_, value, source.source});
    } else {
        forEachServed([&](auto& interface) { interface.notifyParameterValueChanged(source, index, value); });
    }
}

void EngineCore::scheduleParameterChange(ParameterIndex index, double value, Milliseconds offset) {
    // The offset counts from the block's start, so 5 at time 100 gives 105. The value reaches the
    // patcher only when that event is dispatched.
    scheduleEvent(ParameterEvent{index, now_ + offset, value});
}

}  // namespace KIVO
