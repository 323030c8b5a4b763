/*
 * Checks how clients set parameters and hear of changes through the different interface kinds. The
 * two queued kinds share one suite: the interface remembers a set at once, the patcher gets it
 * with the next block, and changes come back in spaced reports. The synchronous kind lists its
 * events for the next block; the trigger kind dispatches at once unless the engine is busy. The
 * rig's clock starts at 100 and a plain run moves it by 10.
 */
#include <stdexcept>

#include "engine/engine.h"
#include "rig.h"

namespace KIVO {
namespace {

class QueuedInterface : public Rig, public testing::WithParamInterface<Kind> {
protected:
    void runAt(Milliseconds time) {
        core.setCurrentTime(time);
        run(1);
    }

    RecordingHandler own;
    // Declared after the handler it points to, so it is destroyed first.
    std::unique_ptr<ParameterEventInterface> interface = core.createParameterInterface(GetParam(), &own);
};

INSTANTIATE_TEST_SUITE_P(BothKinds, QueuedInterface,
                         testing::Values(Kind::AsyncReaderWriter, Kind::AsyncConcurrent));

TEST_P(QueuedInterface, KnowsASetAtOnceAndDeliversItWithTheNextBlock) {
    interface->setParameterValue(0, 2, 0);
    // An event passed in whole is not clamped: the interface and the patcher see 2, whereas the
    // set above was cut from 2 to 1 on entry.
    interface->scheduleEvent(ParameterEvent{1, 0, 2});
    // Index 9 has no parameter: it reads 0 and no handler hears of it, yet the patcher still gets
    // the event.
    interface->setParameterValueNormalized(9, 0.5, 0);
    EXPECT_EQ(interface->getParameterValue(0), 1);
    EXPECT_EQ(interface->getParameterNormalized(1), 2);
    EXPECT_EQ(interface->getParameterValue(9), 0);
    EXPECT_THAT(patcher->takeLog(), IsEmpty());

    run();
    EXPECT_THAT(patcher->takeLog(),
                ElementsAre("parameter 0 1 @ 100", "parameter 1 2 @ 100", "parameter 9 0.5 @ 100"));
    // Parameter 0 went in as 1 and stayed 1. Parameter 1 went in as 2 and settled at 1, and that
    // is reported.
    EXPECT_THAT(own.take(), ElementsAre("parameter 1 1 @ 100")) << "the echo of its own set is dropped";
    EXPECT_THAT(handler.take(), ElementsAre("parameter 0 1 @ 100", "parameter 1 1 @ 100"));
    EXPECT_EQ(core.getParameterValue(0), 1);
    EXPECT_EQ(core.createParameterInterface(GetParam(), nullptr)->getParameterValue(0), 1) << "a newcomer";
}

TEST_P(QueuedInterface, ReportsTheLatestValuesInIndexOrderEveryFifteenMilliseconds) {
    // Starts the interval: the next report is due at 100 + 15 = 115, so 114.9 is too early. Of the
    // two changes to parameter 2 the later one, 0.3 at 103, survives.
    runAt(100);
    core.setParameterValue(2, 0.1, 101);
    core.setParameterValue(0, 0.2, 102);
    core.setParameterValue(2, 0.3, 103);
    runAt(102);
    runAt(114.9);
    EXPECT_THAT(own.take(), IsEmpty());
    runAt(115);
    EXPECT_THAT(own.take(), ElementsAre("parameter 0 0.2 @ 102", "parameter 2 0.3 @ 103"));

    own.wakeUps = 0;
    runAt(200);
    EXPECT_EQ(own.wakeUps, 0);

    core.setParameterValue(1, 0.4);
    // Counted from a report at a later time, the interval would not have passed yet; when the
    // clock goes back, the report is sent at once.
    runAt(5);
    EXPECT_THAT(own.take(), ElementsAre("parameter 1 0.4 @ 5")) << "the host's clock went back";
    EXPECT_EQ(own.wakeUps, 1);
}

TEST_P(QueuedInterface, EndsAtThePresetsValueThoughAnOlderChangeWasWaiting) {
    const auto deaf = core.createParameterInterface(GetParam(), nullptr);
    runAt(100);
    interface->setParameterValue(0, 0.3, 0);
    // The 0.3 is applied here, but news of it waits until 115. The preset at 102 overtakes it, and
    // the late news must not bring 0.3 back.
    runAt(101);
    core.setPreset(makePreset({{"p0", 0.9}}));
    runAt(102);
    runAt(200);
    own.take();
    EXPECT_EQ(interface->getParameterValue(0), 0.9);
    EXPECT_EQ(deaf->getParameterValue(0), 0.9);
}

TEST_P(QueuedInterface, AttributesAKnockOnChangeToTheEventThatCausedIt) {
    patcher->onParameter = [&](ParameterIndex) {
        // With false the change belongs to the event in progress: it takes the time 104, and the
        // event's sender does not hear it. With true it keeps the given time 0 and the sender
        // hears it too. Index 99 is out of range and dropped.
        engine().notifyParameterValueChanged(1, 0, false);
        engine().notifyParameterValueChanged(2, 0, true);
        engine().notifyParameterValueChanged(99, 0, false);
    };
    interface->setParameterValue(0, 0.5, 104);
    run();
    EXPECT_THAT(handler.take(),
                ElementsAre("parameter 0 0.5 @ 104", "parameter 1 0 @ 104", "parameter 2 0 @ 0"));
    EXPECT_THAT(own.take(), ElementsAre("parameter 2 0 @ 0"));
}

TEST_P(QueuedInterface, IsServedNoMoreOnceDestroyedAndIsThenFreed) {
    run();
    const auto witness = std::make_shared<PatcherState>();
    interface->scheduleEvent(PresetEvent{.state = witness});
    interface.reset();
    core.setParameterValue(0, 0.5);
    run();
    EXPECT_EQ(own.wakeUps, 0);
    // The block no longer serves the interface but does not free it. The next creation does, so
    // the events left in its queue are destroyed outside the block.
    EXPECT_EQ(witness.use_count(), 2);
    core.createParameterInterface(GetParam(), nullptr);
    EXPECT_EQ(witness.use_count(), 1);
}

/// Runs an action where a block has looked for new interfaces but not yet taken in the queued events.
class BetweenServiceAndIntake : public ExternalDataHandler {
public:
    void processBeginCallback(DataRefIndex, const ExternalDataRef* const*, const UpdateFunction&,
                              const ReleaseFunction&) override {
        if (const auto action = std::exchange(onBegin, nullptr)) action();
    }
    void processEndCallback(DataRefIndex, const ExternalDataRef* const*) override {}

    std::function<void()> onBegin;
};

TEST_P(QueuedInterface, OneMadeWhileABlockRunsDeliversWhatItWasGivenThenWithItsFirstBlock) {
    BetweenServiceAndIntake between;
    core.setExternalDataHandler(&between);
    std::unique_ptr<ParameterEventInterface> late;
    between.onBegin = [&] {
        late = core.createParameterInterface(GetParam(), nullptr);
        late->setParameterValue(3, 0.5, 0);
    };
    runAt(100);
    EXPECT_THAT(patcher->takeLog(), IsEmpty());
    runAt(110);
    EXPECT_THAT(patcher->takeLog(), ElementsAre("parameter 3 0.5 @ 110"));
    // The handler is a local and dies before the core.
    core.setExternalDataHandler(nullptr);
}

TEST_P(QueuedInterface, MayOutliveItsEngine) {
    RecordingHandler late;
    const auto orphan = Engine().createParameterInterface(GetParam(), &late);
    EXPECT_THAT(late.take(), IsEmpty());
}

class DirectInterface : public Rig {
protected:
    RecordingHandler own;
    std::unique_ptr<ParameterEventInterface> trigger = core.createParameterInterface(Kind::Trigger, &own);
};

TEST_F(DirectInterface, TheSynchronousKindListsEventsButAnswersForThePresetAtOnce) {
    const auto sync = core.createParameterInterface(Kind::Sync, nullptr);
    sync->setParameterValue(0, 2, 50);
    double read = -1;
    sync->scheduleEvent(PresetEvent{.type = PresetEvent::Type::Get,
                                    .callback = [&](const auto& preset) { read = valueIn(*preset, "p0"); }});
    EXPECT_EQ(read, 0);
    // Unlike the queued kinds it answers from the engine, which has not applied the set yet.
    EXPECT_EQ(sync->getParameterValue(0), 0);
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("parameter 0 2 @ 100"));
    EXPECT_EQ(sync->getParameterValue(0), 1);
}

TEST_F(DirectInterface, ATriggerDispatchesUpToItsTimeAndLeavesTheClockAlone) {
    std::vector<Milliseconds> wanted;
    trigger->setScheduleCallback([&](Milliseconds time) { wanted.push_back(time); });
    engine().scheduleClockEvent(patcher, 1, 130);
    engine().scheduleClockEventWithValue(patcher, 2, 150, 1);
    // Dispatches what is due up to 140: the clock event at 130, not the one at 150.
    trigger->scheduleEvent(UniversalEvent{140});
    EXPECT_THAT(wanted, ElementsAre(130, 150));
    EXPECT_THAT(patcher->takeLog(), ElementsAre("clock 1 @ 130"));
    EXPECT_EQ(core.getCurrentTime(), 100);
}

TEST_F(DirectInterface, LeavesOutOnlyTheRepeatsOfItsOwnChanges) {
    trigger->setParameterValue(0, 0.5, 0);
    trigger->setParameterValue(0, 0.5, 0);
    EXPECT_THAT(own.take(), ElementsAre("parameter 0 0.5 @ 100"));
    core.setParameterValue(0, 0.5, 101);
    run();
    EXPECT_THAT(own.take(), ElementsAre("parameter 0 0.5 @ 101"));
}

TEST_F(DirectInterface, AHandlersOwnTriggerJoinsTheRunningPass) {
    own.onEvent = [&](const std::string& line) {
        // Added to the pass in progress rather than run in place, so parameter 1 follows parameter
        // 2.
        if (line.starts_with("parameter 0")) trigger->setParameterValue(1, 0.2, 0);
    };
    core.setParameterValue(0, 0.1);
    core.setParameterValue(2, 0.3);
    run();
    EXPECT_THAT(patcher->takeLog(),
                ElementsAre("parameter 0 0.1 @ 100", "parameter 2 0.3 @ 100", "parameter 1 0.2 @ 100"));
}

TEST_F(DirectInterface, AHandlersOwnTriggerDoesNotEnterAPatcherThatIsProcessing) {
    own.onEvent = [&](const std::string&) { trigger->scheduleEvent(TempoEvent{0, 90}); };
    // The message is sent from inside process, so the trigger's event waits for the next block, at
    // 110.
    patcher->onProcess = [&](size_t, size_t) { engine().sendBangMessage(0, 0, 0); };
    run();
    EXPECT_THAT(patcher->takeLog(), IsEmpty());
    run();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("tempo 90 @ 110"));
}

TEST_F(DirectInterface, OneThatIsDestroyedMidReportCostsTheOthersNothing) {
    RecordingHandler last;
    RecordingHandler destroyer;
    const auto second = core.createParameterInterface(Kind::Sync, &destroyer);
    const auto third = core.createParameterInterface(Kind::Sync, &last);
    // The trigger was made before the other two, so removing it during a report must not make the
    // third miss its turn.
    destroyer.onEvent = [&](const std::string&) { trigger.reset(); };
    engine().sendTempoEvent(90);
    engine().sendTempoEvent(91);
    EXPECT_THAT(last.take(), ElementsAre("tempo 90 @ 100", "tempo 91 @ 100"));
}

TEST(ParameterLookup, GivesTheFirstIndexOfAnId) {
    auto patcher = std::make_unique<TestPatcher>();
    patcher->ids = {"a", "b", "b"};
    const CoreObject core(std::move(patcher));
    EXPECT_EQ(core.getParameterIndexForID("b"), 1);
    EXPECT_EQ(core.getParameterIndexForID("c"), -1);
    EXPECT_THROW(core.getParameterIndexForID(nullptr), std::logic_error);
}

}  // namespace
}  // namespace KIVO
