#pragma once

#include <cstdint>

#include "interfaces/event_target.h"
#include "support/listbase.h"
#include "support/types.h"

namespace KIVO {

/// What a patcher may ask of the engine that runs it, on the thread on which the engine called it.
/// Nothing here takes a lock.
class EngineInterface {
public:
    virtual ~EngineInterface() = default;

    /// The start of the block being processed, or of the next one.
    virtual Milliseconds getCurrentTime() const = 0;

    /// A clock that re-arms itself with no delay fires once a sample at most.
    virtual void scheduleClockEvent(EventTarget* target, ClockIndex clock, Milliseconds time) = 0;
    virtual void scheduleClockEventWithValue(EventTarget* target, ClockIndex clock, Milliseconds time,
                                             double value) = 0;

    /// Removes a clock's pending events; with `execute` they fire now, each stamped with its own time.
    virtual void flushClockEvents(EventTarget* target, ClockIndex clock, bool execute) = 0;
    virtual void flushClockEventsWithValue(EventTarget* target, ClockIndex clock, double value,
                                           bool execute) = 0;

    /// Passes a value to the sender's outlet target: from within `process` one maximum block after the
    /// sample that made it, otherwise at once.
    virtual void sendOutlet(EngineLink* sender, size_t outlet, double value, std::int64_t sampleOffset) = 0;

    /// Tells the patcher, through `processDataViewUpdate`, that one of its references changed.
    virtual void sendDataRefUpdated(DataRefIndex index) = 0;

    virtual void sendMidiEvent(int port, int status, int data1, int data2, Milliseconds time) = 0;
    /// Cuts the bytes into events of three, whatever their status.
    virtual void sendMidiEventList(int port, const listbase<double>& bytes, Milliseconds time) = 0;

    virtual void sendNumMessage(Tag tag, Tag objectId, double number, Milliseconds time) = 0;
    /// Allocates a copy of the list for each receiver.
    virtual void sendListMessage(Tag tag, Tag objectId, const listbase<double>& list, Milliseconds time) = 0;
    virtual void sendBangMessage(Tag tag, Tag objectId, Milliseconds time) = 0;

    virtual void sendTempoEvent(double beatsPerMinute) = 0;
    virtual void sendTransportEvent(TransportState state) = 0;
    virtual void sendBeatTimeEvent(double beats) = 0;
    virtual void sendTimeSignatureEvent(int numerator, int denominator) = 0;

    /// Reports a parameter's value to the host side. With `ignoreValue` the report is not attributed to
    /// the parameter event being dispatched.
    virtual void notifyParameterValueChanged(ParameterIndex index, double value, bool ignoreValue) = 0;
    /// Schedules a parameter event `offset` after the current time.
    virtual void scheduleParameterChange(ParameterIndex index, double value, Milliseconds offset) = 0;
    /// Tells the host side that a stored value changed, unless a preset or the start-up changed it.
    virtual void presetTouched() = 0;

    /// Re-addresses the events still due in the running pass, and leaves them for the next pass.
    virtual void updatePatcherEventTarget(const EventTarget* oldTarget, PatcherEventTarget* newTarget) = 0;
    /// Leaves the target's events still due in the running pass for the next pass.
    virtual void rescheduleEventTarget(const EventTarget* target) = 0;
};

/// Ties a patcher to the engine that runs it and to the patcher that contains it.
class EngineLink {
public:
    /// The outlet target is the containing patcher; null for a top-level one.
    void link(EngineInterface* engine, PatcherEventTarget* outletTarget) {
        engine_ = engine;
        outletTarget_ = outletTarget;
    }

    EngineInterface* getEngine() const { return engine_; }
    PatcherEventTarget* getOutletTarget() const { return outletTarget_; }

private:
    EngineInterface* engine_ = nullptr;
    PatcherEventTarget* outletTarget_ = nullptr;
};

}  // namespace KIVO
