/*
 * Checks how the engine core turns queued events and audio buffers into calls on a patcher, one
 * block at a time. Typically a test queues events or installs a handler, runs some blocks and
 * compares the patcher's log, whose lines end in the time in milliseconds that the call was given.
 * Unless a test prepares another rate, time starts at 100 and a sample lasts 1 ms, so a plain run
 * covers 100 to 110. Taking the log also empties it, so a second look shows just what came since.
 */
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "rig.h"

namespace KIVO {
namespace {

using Block = Rig;
using Dispatch = Rig;
using Signal = std::array<double, 2>;

// Ten blocks of 64 samples at 48 kHz last 640 / 48 = 13.33 ms, the 40 / 3 added to the starting
// 100.
TEST_F(Block, MovesTheTimeByItsLengthUnlessTheRateIsZero) {
    core.prepareToProcess(48000, 64);
    for (int i = 0; i < 10; ++i) run(64);
    EXPECT_NEAR(core.getCurrentTime(), 100 + 40.0 / 3, 1e-9);

    core.prepareToProcess(0, 64);
    core.setCurrentTime(7);
    // At rate zero a block has no length in time, so the clock stays at 7 and this event, due at
    // 8, is not reached.
    core.scheduleEvent(TempoEvent{8, 120});
    run(64);
    EXPECT_EQ(core.getCurrentTime(), 7);
    EXPECT_THAT(patcher->takeLog(), IsEmpty());
}

TEST_F(Block, GivesThePatcherOnlyItsOwnChannelsAndClearsTheRest) {
    Signal signals[] = {{9, 9}, {9, 9}, {9, 9}};
    double* pointers[] = {signals[0].data(), signals[1].data(), signals[2].data()};
    Lines counts;
    patcher->onProcess = [&](size_t inputs, size_t outputs) { counts.push_back(joinWords(inputs, outputs)); };

    // The patcher has two channels each way. One input and three outputs therefore reach it as 1
    // and 2, and the core zeroes the third output itself; three inputs and one output reach it as
    // 2 and 1.
    core.setParameterValue(0, 0.5);
    core.process(pointers, 1, pointers, 3, 2);
    EXPECT_THAT(signals, ElementsAre(Signal{0.5, 0.5}, Signal{0.5, 0.5}, Signal{0, 0}));
    core.process(pointers, 3, pointers, 1, 2);
    EXPECT_THAT(counts, ElementsAre("1 2", "2 1"));
}

TEST_F(Block, OfTheWrongSizeForAFixedPatcherIsSilentAndLeavesEventsWaiting) {
    patcher->fixedVectorSize = true;
    Signal signal{9, 9};
    double* output = signal.data();
    core.setParameterValue(0, 0.5, 101);
    // Two samples are not the fixed length, so the output is zeroed and the patcher hears nothing,
    // but time still moves from 100 to 102. The event due at 101 stays queued and arrives late, at
    // 102, with the next block of the right length.
    core.process(nullptr, 0, &output, 1, 2);
    EXPECT_EQ(signal, (Signal{0, 0}));
    EXPECT_THAT(patcher->takeLog(), IsEmpty());
    run(10);
    EXPECT_THAT(patcher->takeLog(), ElementsAre("parameter 0 0.5 @ 102"));
}

TEST_F(Block, TakesMidiInAndCollectsMidiOut) {
    MidiEventList input;
    MidiEventList output;
    input.addEvent(MidiEvent(103, 1, 0x90, 60, 100));
    // Sent without a delay, the message enters the output list stamped with the start of the
    // block, 100.
    patcher->onProcess = [&](size_t, size_t) { engine().sendMidiEvent(0, 0xC0, 5, 0, 0); };
    core.process(nullptr, 0, nullptr, 0, 10, &input, &output);
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("midi 1 3 144 60 100 @ 103"));
    ASSERT_EQ(output.size(), 1U);
    EXPECT_EQ(output[0].time, 100);
}

TEST_F(Dispatch, GoesInTimeOrderUpToAndIncludingTheEndOfTheBlock) {
    // The serial is the position in this list. Time 0 is past and NaN has no place in time, so
    // both count as now, 100. The two events at 105 keep the order in which they were queued, 110
    // still belongs to the block, and 110.001 waits for a later one.
    const double times[] = {110.001, 110, 105, 0, 105, std::nan("")};
    for (int serial = 0; const double time : times) {
        core.scheduleEvent(TempoEvent{time, static_cast<double>(serial++)});
    }
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("tempo 3 @ 100", "tempo 5 @ 100", "tempo 2 @ 105",
                                                "tempo 4 @ 105", "tempo 1 @ 110"));
    core.setCurrentTime(200);
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("tempo 0 @ 200"));
}

TEST_F(Dispatch, TurnsEachKindIntoItsCall) {
    core.sendMessage(1, 2, 0);
    core.sendMessage(1, 0.5, 2, 0);
    core.sendMessage(1, std::make_unique<listbase<double>>(listbase<double>{7, 8}), 2, 0);
    const EventVariant events[] = {
        MessageEvent{.type = MessageEvent::Type::List},
        TransportEvent{0, TransportState::Running},
        BeatTimeEvent{0, 2.5},
        TimeSignatureEvent{0, 7, 8},
        DataRefEvent{.index = 2},
        EmptyEvent{},
        UniversalEvent{},
        DataRefEvent{.type = DataRefEvent::Type{2}},
        MessageEvent{.type = MessageEvent::Type{3}},
        PresetEvent{.type = PresetEvent::Type::Set},
        PresetEvent{.type = PresetEvent::Type::Get},
    };
    // The last six events have no matching call: they must pass without a log line and without
    // disturbing the others.
    for (const EventVariant& event : events) core.scheduleEvent(event);
    run();
    EXPECT_THAT(
        patcher->takeLog(),
        ElementsAre("bang 1 2 @ 100", "number 1 2 0.5 @ 100", "list 1 2 of 2 @ 100", "list 0 0 of 0 @ 100",
                    "transport 1 @ 100", "beat 2.5 @ 100", "signature 7 8 @ 100", "view 2 @ 100"));
}

TEST_F(Dispatch, TakesAnEventHandedOverBetweenBlocksBehindWhatWasQueuedBeforeIt) {
    core.scheduleEvent(TempoEvent{0, 90});
    // The times 0 are raised to 100, so all three events tie and order of arrival decides. Sorted
    // by its raw time, 150 would overtake 120.
    core.scheduleEventBetweenBlocks(TempoEvent{100, 120});
    core.scheduleEvent(TempoEvent{0, 150});
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("tempo 90 @ 100", "tempo 120 @ 100", "tempo 150 @ 100"));
}

TEST_F(Dispatch, GoesToTheEventsTarget) {
    TestPatcher module;
    core.scheduleEvent(MessageEvent{.target = &module});
    core.scheduleEvent(ClockEvent{.clock = 4, .target = &module});
    run();
    EXPECT_THAT(module.takeLog(), ElementsAre("bang 0 0 @ 100", "clock 4 @ 100"));
    EXPECT_THAT(patcher->takeLog(), IsEmpty());
}

TEST_F(Dispatch, SpacesAClockWithoutDelayOneSampleApartButNoOtherClock) {
    TestPatcher module;
    // Clock 1 asks for its own time again, which would hold the pass at 100 for good, so the
    // engine moves it on by one sample. Clock 2, and clock 1 of another target, are different
    // clocks and still fire at 100.
    patcher->onClock = [&](ClockIndex clock, Milliseconds time) {
        if (clock != 1) return;
        engine().scheduleClockEvent(patcher, 1, time);
        if (time > 100) return;
        engine().scheduleClockEvent(patcher, 2, time);
        engine().scheduleClockEvent(&module, 1, time);
    };
    engine().scheduleClockEvent(patcher, 1, 100);
    run(2);
    EXPECT_THAT(patcher->takeLog(),
                ElementsAre("clock 1 @ 100", "clock 2 @ 100", "clock 1 @ 101", "clock 1 @ 102"));
    EXPECT_THAT(module.takeLog(), ElementsAre("clock 1 @ 100"));
    run(1);
    EXPECT_THAT(patcher->takeLog(), ElementsAre("clock 1 @ 103"));
}

TEST_F(Dispatch, EndsAPassAndMovesTheTimeOnWhateverTimeTheHostGives) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kBlock = 64 * (1000.0 / 48000);
    core.prepareToProcess(48000, 64);
    int firings = 0;
    patcher->onClock = [&](ClockIndex, Milliseconds time) {
        // Turns a pass that would never end into a failure instead of a hang.
        if (++firings > 1000) throw std::runtime_error("the pass does not end");
        engine().scheduleClockEvent(patcher, 1, time);
    };

    // From 2^48 ms on, a sample at 48 kHz is lost in rounding. A time that is not finite is ignored.
    const std::pair<double, double> cases[] = {{1e14, 1e14},     {0x1p48, 0x1p48},    {1e15, 1e15},
                                               {1e300, 1e300},   {std::nan(""), 100}, {kInfinity, 100},
                                               {-kInfinity, 100}};
    for (const auto& [hostTime, start] : cases) {
        SCOPED_TRACE(hostTime);
        // A known time to fall back on: a host time that is not finite must leave this 100 in
        // place.
        core.setCurrentTime(100);
        core.setCurrentTime(hostTime);
        EXPECT_EQ(core.getCurrentTime(), start);
        firings = 0;
        engine().scheduleClockEvent(patcher, 1, start);
        run(64);
        // Where rounding shortens a sample, to no less than half, more firings fit into a block.
        EXPECT_GE(firings, 1);
        // One firing at the start, then at most two for each of 64 samples. At 1e14 neighbouring
        // doubles lie 1/64 ms apart, so a sample of 0.0208 ms shrinks to 0.0156 ms and about 86
        // firings fit.
        EXPECT_LE(firings, 2 * 64 + 1);
        EXPECT_EQ(core.getCurrentTime(), start + kBlock);
        // The clock has always rescheduled itself, and the firing left over would otherwise count
        // in the next case.
        engine().flushClockEvents(patcher, 1, false);
    }

    // Nor does an event that a host stamps with no end of time keep the engine catching up to it.
    const auto trigger = core.createParameterInterface(Kind::Trigger, nullptr);
    firings = 0;
    engine().scheduleClockEvent(patcher, 1, core.getCurrentTime());
    trigger->scheduleEvent(TempoEvent{kInfinity, 90});
    EXPECT_EQ(firings, 1);
}

TEST_F(Dispatch, LosesAndRepeatsNothingThatAHandlerSchedulesInThePast) {
    patcher->onClock = [&](ClockIndex, Milliseconds) {
        // The last argument is an offset from the block's start, giving 101, which is already past
        // when the clock fires at 105. The changes keep that time but are delivered after the
        // clock and before the event at 106.
        for (int i = 0; i < 2000; ++i) engine().scheduleParameterChange(9, 0, 1);
    };
    engine().scheduleClockEvent(patcher, 1, 105);
    core.scheduleEvent(TempoEvent{106, 90});
    run();
    Lines expected(2002, "parameter 9 0 @ 101");
    expected.front() = "clock 1 @ 105";
    expected.back() = "tempo 90 @ 106";
    EXPECT_EQ(patcher->takeLog(), expected);
}

TEST_F(Dispatch, AfterAnExceptionGoesOnWithTheEventsThatWereLeft) {
    patcher->onClock = [](ClockIndex clock, Milliseconds) {
        if (clock == 2) throw std::runtime_error("handler");
    };
    // Clock 2 is logged before it throws and must not come again. The failed block still moves
    // time to 110, which is when clock 3 arrives; the third run shows that nothing is left.
    for (const ClockIndex clock : {1, 2, 3}) engine().scheduleClockEvent(patcher, clock, 100);
    EXPECT_THROW(run(), std::runtime_error);
    run();
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("clock 1 @ 100", "clock 2 @ 100", "clock 3 @ 110"));
}

}  // namespace
}  // namespace KIVO
