/*
 * Checks the services a patcher calls on its engine: clocks, outlets, data updates, outgoing
 * events, MIDI lists and the readdressing of queued events. Each test uses the Rig, which stands
 * at 100 ms with a frame per millisecond, so the times in the expected lines can be worked out by
 * hand. Several tests call the engine from inside a handler, because a call made during a pass can
 * behave differently from one made between passes. A second run() then shows what was left
 * waiting.
 */
#include <cmath>
#include <stdexcept>

#include "rig.h"

namespace KIVO {
namespace {

using Services = Rig;

TEST_F(Services, FlushingAClockRemovesOrFiresOnlyItsOwnEvents) {
    for (const double value : {1, 2}) {
        for (const ClockIndex clock : {1, 2}) {
            engine().scheduleClockEventWithValue(patcher, clock, 200 + value, value);
        }
    }
    // Of the four events, this removes clock 2's with value 1. NaN equals no value and a null
    // target owns no event, so the next two calls remove nothing.
    engine().flushClockEventsWithValue(patcher, 2, 1, false);
    engine().flushClockEventsWithValue(patcher, 2, std::nan(""), false);
    engine().flushClockEvents(nullptr, 2, false);
    // Firing happens within the call, with the time still at 100, yet the handler is given each
    // event's own time, 201 and 202.
    engine().flushClockEvents(patcher, 1, true);
    EXPECT_THAT(patcher->takeLog(), ElementsAre("clock 1 1 @ 201", "clock 1 2 @ 202"));
    run(1000);
    EXPECT_THAT(patcher->takeLog(), ElementsAre("clock 2 2 @ 202"));
}

TEST_F(Services, AFlushFromAHandlerReachesThePassAndEndsThoughTheClockRearms) {
    for (const double time : {101, 105, 500}) engine().scheduleClockEvent(patcher, 1, time);
    // The event at 101 flushes the other two, whose handlers arm the clock for 1105 and 1500. If
    // the flush also took what is armed meanwhile, it would never end.
    patcher->onClock = [&](ClockIndex, Milliseconds time) {
        if (time == 101) return engine().flushClockEvents(patcher, 1, true);
        engine().scheduleClockEvent(patcher, 1, time + 1000);
    };
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("clock 1 @ 101", "clock 1 @ 105", "clock 1 @ 500"));
    // Runs from 110 to 1110, so 1105 is reached and 1500 is not.
    run(1000);
    EXPECT_THAT(patcher->takeLog(), ElementsAre("clock 1 @ 1105"));
}

TEST_F(Services, AFlushedClockThatThrowsLeavesTheOnesAfterItWaiting) {
    for (const double time : {105, 107, 500}) engine().scheduleClockEvent(patcher, 2, time);
    engine().scheduleClockEvent(patcher, 1, 101);
    // The exception passes through the flush and through process(). The event at 107 must survive
    // this: it is overdue by then and is heard at 110, where the next pass begins, while 500 keeps
    // its time.
    patcher->onClock = [&](ClockIndex clock, Milliseconds time) {
        if (clock == 1) engine().flushClockEvents(patcher, 2, true);
        if (time == 105) throw std::runtime_error("handler");
    };
    EXPECT_THROW(run(), std::runtime_error);
    run(1000);
    EXPECT_THAT(patcher->takeLog(),
                ElementsAre("clock 1 @ 101", "clock 2 @ 105", "clock 2 @ 110", "clock 2 @ 500"));
}

// A flush takes the events present when it starts. What a handler arms during the flush is a new
// event that comes at its own time, unless something removes it first.
TEST_F(Services, AFlushFiresWhatWaitedWhenItBeganAndLeavesWhatItsHandlersArmToTheirTime) {
    struct Case {
        const char* name;
        bool fromAPass;  ///< Flushed by clock 2's handler at 101, in a pass to 110.
        std::vector<double> waiting;
        // Matched against the time the handler is given, so each must equal one of the waiting
        // times to have an effect.
        double armedAt, armedFor;  ///< The handler of one flushed clock arms it again.
        // No event has the time 0, so 0 means that the clock is not stopped.
        double stopsAt;            ///< The handler of another stops the clock, or none.
        Lines flushed, later;
    };
    // Outside a pass, 205 is left for the later run. Within one, 105 still falls before the pass
    // ends at 110, so it comes in the same run, but after 108, which the flush fired. In the last
    // case the handler at 500 removes 205 before it is due.
    const Case cases[] = {
        {"outside a pass",
         false,
         {150, 500},
         150,
         205,
         0,
         {"clock 1 @ 150", "clock 1 @ 500"},
         {"clock 1 @ 205"}},
        {"within a pass",
         true,
         {103, 108},
         103,
         105,
         0,
         {"clock 2 @ 101", "clock 1 @ 103", "clock 1 @ 108", "clock 1 @ 105"},
         {}},
        {"stopped", false, {150, 500}, 150, 205, 500, {"clock 1 @ 150", "clock 1 @ 500"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run at the end of each case moves the clock on by 1000 ms, so it is set back for the
        // next.
        core.setCurrentTime(101);
        for (const double time : c.waiting) engine().scheduleClockEvent(patcher, 1, time);
        patcher->onClock = [&](ClockIndex clock, Milliseconds time) {
            if (clock == 2) return engine().flushClockEvents(patcher, 1, true);
            if (time == c.armedAt) engine().scheduleClockEvent(patcher, 1, c.armedFor);
            if (time == c.stopsAt) engine().flushClockEvents(patcher, 1, false);
        };
        if (c.fromAPass) {
            engine().scheduleClockEvent(patcher, 2, 101);
            // Nine frames from 101 end the pass at 110.
            run(9);
        } else {
            engine().flushClockEvents(patcher, 1, true);
        }
        EXPECT_EQ(patcher->takeLog(), c.flushed);
        run(1000);
        EXPECT_EQ(patcher->takeLog(), c.later);
    }
}

TEST_F(Services, AnOutletValueIsOneBlockLateFromProcessAndImmediateOtherwise) {
    // Linked with the Rig's patcher as parent, which is where its outlet values arrive. The top
    // patcher has no parent, so the value it sends itself shows up nowhere.
    TestPatcher module;
    module.link(&engine(), patcher);
    engine().sendOutlet(patcher, 0, 1, 0);
    engine().sendOutlet(&module, 1, 0.25, 3);
    // Sent in the block from 100 to 110 with an offset of 3, the value arrives one block later, at
    // 100 + 10 + 3 = 113, which is why two runs are needed.
    patcher->onProcess = [&](size_t, size_t) { engine().sendOutlet(&module, 2, 0.5, 3); };
    run();
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("outlet 1 0.25 @ once", "outlet 2 0.5 @ 113"));
}

TEST_F(Services, ADataUpdateIsImmediateFromAHandlerAndScheduledOtherwise) {
    engine().sendDataRefUpdated(0);
    EXPECT_THAT(patcher->takeLog(), IsEmpty());
    patcher->onClock = [&](ClockIndex, Milliseconds) { engine().sendDataRefUpdated(1); };
    engine().scheduleClockEvent(patcher, 1, 104);
    // Waits for the same 104 as the clock. That "view 1" comes ahead of the tempo shows that the
    // handler's update did not go through the queue.
    core.scheduleEvent(TempoEvent{104, 90});
    run();
    EXPECT_THAT(patcher->takeLog(),
                ElementsAre("view 0 @ 100", "clock 1 @ 104", "view 1 @ 104", "tempo 90 @ 104"));
}

TEST_F(Services, WhatThePatcherSendsReachesEveryHandler) {
    RecordingHandler other;
    // Declared after the handler it refers to, so it is destroyed first.
    const auto interface = core.createParameterInterface(Kind::Sync, &other);
    engine().sendTempoEvent(90);
    engine().sendTransportEvent(TransportState::Running);
    engine().sendBeatTimeEvent(2.5);
    engine().sendTimeSignatureEvent(7, 8);
    engine().sendNumMessage(1, 2, 0.5, 3);
    engine().sendBangMessage(1, 2, 3);
    engine().sendListMessage(1, 2, {4, 5}, 3);

    // Tempo, transport, beat and signature are stamped with the current time, 100, while messages
    // keep the time passed in, 3.
    const Lines expected = {"tempo 90 @ 100",      "transport 1 @ 100",     "beat 2.5 @ 100",
                            "signature 7 8 @ 100", "message 0 1 2 0.5 @ 3", "message 2 1 2 0 @ 3",
                            "message 1 1 2 0 @ 3"};
    EXPECT_EQ(handler.take(), expected);
    EXPECT_EQ(other.take(), expected);
    (*other.lastList)[1] = 0;
    // Each handler has a list of its own: the change made through the other one's must not show
    // here.
    EXPECT_EQ((*handler.lastList)[1], 5);
}

TEST_F(Services, AMidiListIsCutInThrees) {
    engine().sendMidiEventList(1, {}, 0);
    // Values become bytes: 5.9 is cut to 5, 400 wraps to 144, -1 to 255, and NaN gives 0. Five
    // values make one event of three bytes and one of two; the empty list above makes none. A time
    // already past, such as 0, is raised to the present.
    engine().sendMidiEventList(1, {192, 5.9, 256 + 144, -1, std::nan("")}, 0);
    engine().sendMidiEventList(2, {248}, 150);
    EXPECT_THAT(handler.take(),
                ElementsAre("midi 1 3 192 5 144 @ 100", "midi 1 2 255 0 0 @ 100", "midi 2 1 248 0 0 @ 150"));
}

TEST_F(Services, ReaddressedEventsArriveOnceInTheNextPass) {
    TestPatcher before;
    TestPatcher after;
    // The event for 102 belongs to the pass that is under way when it gets its new target. It is
    // put off to the next pass, at 110, and must not be heard a second time.
    patcher->onClock = [&](ClockIndex, Milliseconds) { engine().updatePatcherEventTarget(&before, &after); };
    engine().scheduleClockEvent(patcher, 1, 101);
    engine().scheduleClockEvent(&before, 2, 102);
    run();
    run();
    EXPECT_THAT(before.takeLog(), IsEmpty());
    EXPECT_THAT(after.takeLog(), ElementsAre("clock 2 @ 110"));
}

}  // namespace
}  // namespace KIVO
