/*
 * Checks how presets are applied, read and freed. A set is reported between a begin and an end
 * line and does not count as a touch; queued sets and reads run in order with the next block,
 * synchronous ones at once. The fixture turns touch reports on, so a missing "preset touched" line
 * is a result in itself.
 */
#include <stdexcept>

#include "rig.h"

namespace KIVO {
namespace {

class Presets : public Rig {
protected:
    Presets() { handler.hearsTouches = true; }
};

TEST_F(Presets, AreBracketedReportedAtOnceAndTouchNothing) {
    core.setPreset(makePreset({{"p0", 0.5}, {"p2", 0}}));
    run();
    EXPECT_THAT(handler.take(), ElementsAre("preset begin @ 100", "parameter 0 0.5 @ 100",
                                            "parameter 2 0 @ 100", "preset end @ 100"));

    core.setPresetSync(makePreset({{"p1", 0.25}}));
    EXPECT_THAT(handler.take(),
                ElementsAre("preset begin @ 110", "parameter 1 0.25 @ 110", "preset end @ 110"));

    core.setParameterValue(0, 1);
    run();
    EXPECT_THAT(handler.take(), ElementsAre("preset touched @ 110"));
}

TEST_F(Presets, AQueuedReadSeesTheSetsBeforeItAndNoneAfter) {
    std::shared_ptr<const PatcherState> read;
    core.setParameterValue(0, 0.5);
    // Queued between two sets, so it reads 0.5 and not 0.7.
    core.getPreset([&](auto preset) { read = std::move(preset); });
    core.setParameterValue(0, 0.7);
    EXPECT_EQ(read, nullptr);
    run();
    EXPECT_EQ(valueIn(*read, "p0"), 0.5);
}

TEST(ApplyingQueuedEvents, LetsASynchronousReadSeeThemBeforeAnyBlock) {
    RecordingHandler handler;
    CoreObject core(std::make_unique<TestPatcher>());
    const auto interface = core.createParameterInterface(Kind::AsyncConcurrent, &handler);
    interface->setParameterValue(0, 0.1, 0);
    interface->scheduleEvent(PresetEvent{0, PresetEvent::Type::Set, makePreset({{"p0", 0.2}, {"p1", 0.3}})});
    interface->setParameterValue(1, 0.4, 0);
    // Still in the future when the queue is applied, so p2 stays 0. The others act in order: the
    // preset turns p0 from 0.1 to 0.2, then p1 goes from 0.3 to 0.4.
    interface->setParameterValue(2, 0.5, 1000);

    core.applyQueuedEvents();
    const auto saved = core.getPresetSync();
    EXPECT_THAT((std::vector{valueIn(*saved, "p0"), valueIn(*saved, "p1"), valueIn(*saved, "p2")}),
                ElementsAre(0.2, 0.4, 0));
    EXPECT_EQ(core.getCurrentTime(), 0);

    EXPECT_EQ(handler.wakeUps, 1);
    handler.take();
    EXPECT_EQ(interface->getParameterValue(0), 0.2);
    EXPECT_EQ(interface->getParameterValue(1), 0.4);
}

TEST_F(Presets, OneThatThrowsIsClosedAndNotAppliedAgain) {
    patcher->onParameter = [](ParameterIndex index) {
        if (index == 0) throw std::runtime_error("setter");
    };
    core.setPreset(makePreset({{"p0", 0.5}}));
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_THAT(handler.take(),
                ElementsAre("preset begin @ 100", "parameter 0 0.5 @ 100", "preset end @ 100"));
    EXPECT_THROW(core.setPresetSync(makePreset({{"p0", 0.5}})), std::runtime_error);
    handler.take();

    // Had the failed preset stayed in the list, the block below would throw again; the touch shows
    // that the preset was closed as well.
    core.setParameterValue(1, 1);
    run();
    EXPECT_THAT(handler.take(), ElementsAre("preset touched @ 110"));
}

TEST_F(Presets, AreFreedByTheNextDrainOrPresetAndNotByTheBlock) {
    const std::function<void()> cleaners[] = {[&] { handler.take(); },
                                              [&] { core.setPreset(makePreset({})); }};
    for (const auto& clean : cleaners) {
        std::shared_ptr<PatcherState> preset = makePreset({{"p0", 0.5}});
        const std::weak_ptr<PatcherState> witness = preset;
        // The move leaves the event as sole owner, so the witness expires when the engine frees
        // the preset, which must happen in the cleaner and not in the block.
        core.scheduleEvent(PresetEvent{0, PresetEvent::Type::Set, std::move(preset)});
        run();
        EXPECT_FALSE(witness.expired());
        clean();
        EXPECT_TRUE(witness.expired());
    }
}

}  // namespace
}  // namespace KIVO
