#pragma once

#include <cstdint>

#include "support/listbase.h"
#include "support/types.h"

namespace KIVO {

class EngineLink;

/// Anything that an event can be addressed to. Every call comes on the thread that runs the engine.
class EventTarget {
public:
    virtual ~EventTarget() = default;

    virtual void processMidiEvent(Milliseconds time, int port, const std::uint8_t* data, size_t length) = 0;
    virtual void processClockEvent(Milliseconds time, ClockIndex clock, bool hasValue, double value) = 0;
};

/// A patcher's entries for the other kinds of event. All the events of a block come before its `process`.
class PatcherEventTarget : public EventTarget {
public:
    virtual void processNormalizedParameterEvent(ParameterIndex index, double normalized,
                                                 Milliseconds time) = 0;
    virtual void processParameterEvent(ParameterIndex index, double value, Milliseconds time) = 0;

    virtual void processOutletEvent(EngineLink* sender, size_t outlet, double value, Milliseconds time) = 0;
    virtual void processOutletAtCurrentTime(EngineLink* sender, size_t outlet, double value) = 0;

    /// The reference's memory changed, so views on it are stale.
    virtual void processDataViewUpdate(DataRefIndex index, Milliseconds time) = 0;

    virtual void processNumMessage(Tag tag, Tag objectId, Milliseconds time, double number) = 0;
    virtual void processListMessage(Tag tag, Tag objectId, Milliseconds time,
                                    const listbase<double>& list) = 0;
    virtual void processBangMessage(Tag tag, Tag objectId, Milliseconds time) = 0;

    virtual void processTempoEvent(Milliseconds time, double beatsPerMinute) = 0;
    virtual void processTransportEvent(Milliseconds time, TransportState state) = 0;
    virtual void processBeatTimeEvent(Milliseconds time, double beats) = 0;
    virtual void processTimeSignatureEvent(Milliseconds time, int numerator, int denominator) = 0;
};

}  // namespace KIVO
