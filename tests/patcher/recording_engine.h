/*
 * Takes the engine's place so that a test can see which calls a patcher makes. The calls of
 * interest are appended to public lists in the order in which they come, or counted, and the
 * others are ignored. Nothing is carried out: a scheduled change is not applied and a clock does
 * not fire, so a test that needs the effect has to bring it about itself.
 */
#pragma once

#include <utility>
#include <vector>

#include "KIVO.h"

/// An engine that only notes what a patcher asks of it.
class RecordingEngine : public KIVO::EngineInterface {
public:
    using Change = std::pair<KIVO::ParameterIndex, double>;

    // Stands still until a test moves it.
    KIVO::Milliseconds time = 0;
    // Kept apart, since asking for a change and reporting one are separate calls. Repeated entries
    // stay.
    std::vector<Change> scheduled, reported;
    std::vector<KIVO::ClockIndex> clocks;
    std::vector<KIVO::DataRefIndex> updatedRefs;
    int touches = 0;

    KIVO::Milliseconds getCurrentTime() const override { return time; }
    // The time is dropped, so the list shows the order of the requests but not when they are due.
    void scheduleParameterChange(KIVO::ParameterIndex index, double value, KIVO::Milliseconds) override {
        scheduled.emplace_back(index, value);
    }
    void notifyParameterValueChanged(KIVO::ParameterIndex index, double value, bool) override {
        reported.emplace_back(index, value);
    }
    void scheduleClockEvent(KIVO::EventTarget*, KIVO::ClockIndex clock, KIVO::Milliseconds) override {
        clocks.push_back(clock);
    }
    void sendDataRefUpdated(KIVO::DataRefIndex index) override { updatedRefs.push_back(index); }
    void presetTouched() override { ++touches; }

    // From here on calls leave no trace. Clock events with a value, for instance, do not appear in
    // `clocks`.
    void scheduleClockEventWithValue(KIVO::EventTarget*, KIVO::ClockIndex, KIVO::Milliseconds,
                                     double) override {}
    void flushClockEvents(KIVO::EventTarget*, KIVO::ClockIndex, bool) override {}
    void flushClockEventsWithValue(KIVO::EventTarget*, KIVO::ClockIndex, double, bool) override {}
    void sendOutlet(KIVO::EngineLink*, size_t, double, std::int64_t) override {}
    void sendMidiEvent(int, int, int, int, KIVO::Milliseconds) override {}
    void sendMidiEventList(int, const KIVO::listbase<double>&, KIVO::Milliseconds) override {}
    void sendNumMessage(KIVO::Tag, KIVO::Tag, double, KIVO::Milliseconds) override {}
    void sendListMessage(KIVO::Tag, KIVO::Tag, const KIVO::listbase<double>&, KIVO::Milliseconds) override {}
    void sendBangMessage(KIVO::Tag, KIVO::Tag, KIVO::Milliseconds) override {}
    void sendTempoEvent(double) override {}
    void sendTransportEvent(KIVO::TransportState) override {}
    void sendBeatTimeEvent(double) override {}
    void sendTimeSignatureEvent(int, int) override {}
    void updatePatcherEventTarget(const KIVO::EventTarget*, KIVO::PatcherEventTarget*) override {}
    void rescheduleEventTarget(const KIVO::EventTarget*) override {}
};
