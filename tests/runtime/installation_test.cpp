/*
 * Checks what installing a patcher does to an engine: where the default patcher comes from, what
 * passes from the old one to the new, which calls are shut out meanwhile, and what is left when
 * something throws or a block stalls. Tests act from inside an installation or a block through the
 * patcher's onInitialize and onProcess hooks. Startup events run with the first block after an
 * installation.
 */
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/engine.h"
#include "rig.h"

namespace {

// A variable, so that a test can replace it with null and see a core object without a patcher.
KIVO::PatcherFactory linkedFactory = test_support::TestPatcher::create;

}  // namespace

KIVO::PatcherFactory GetPatcherFactoryFunction(KIVO::PlatformInterface* platform) {
    KIVO::Platform::instance() = platform;
    return linkedFactory;
}

namespace KIVO {
namespace {

using Installation = Rig;

TEST(LinkedPatcher, StartsUpQuietlyWithTheFirstBlock) {
    RecordingHandler handler;
    // With touches reported, their absence below shows that startup values do not count as
    // touches.
    handler.hearsTouches = true;
    CoreObject core(&handler);
    EXPECT_EQ(core.getSampleRate(), 0);
    EXPECT_STREQ(core.getParameterId(2), "p2");
    core.process(nullptr, 0, nullptr, 0, 1);
    EXPECT_THAT(handler.take(), ElementsAre("startup begin @ 0", "parameter 0 0 @ 0", "parameter 1 0 @ 0",
                                            "parameter 2 0 @ 0", "startup end @ 0"));
}

TEST(LinkedPatcher, WhenThereIsNoneTheCoreObjectPlaysSilence) {
    const ScopedValue<PatcherFactory> none(linkedFactory, nullptr);
    CoreObject core;
    EXPECT_FALSE(core.setPatcher());
    EXPECT_EQ(joinWords(core.getNumInputChannels(), core.getNumOutputChannels(), core.getNumParameters()),
              "0 2 0");
    // The 9 must be overwritten: without a patcher a block still writes silence.
    double sample = 9;
    double* output = &sample;
    core.process(nullptr, 0, &output, 1, 1);
    EXPECT_EQ(sample, 0);
}

TEST_F(Installation, CarriesOverSettingsStateAndTheEventsThatNameNoTarget) {
    struct Heir : TestPatcher, PatcherChangedHandler {
        using TestPatcher::initialize;
        // Adds 0.25 per generation. The first heir gets an empty state and starts at 0, so the
        // second must read 0.25.
        void getState(PatcherStateInterface& state) override { state.add("generation", values[0] + 0.25); }
        void initialize(PatcherStateInterface& state) override {
            values[0] = state.isEmpty() ? 0 : state.getFloat("generation");
        }
        void patcherChanged() override { log.emplace_back("changed"); }
    };
    ASSERT_TRUE(core.setPatcher(std::make_unique<Heir>()));
    core.scheduleEvent(ClockEvent{.time = 200, .target = patcher});
    core.scheduleEvent(TempoEvent{200, 90});
    // Takes in both events, due at 200, while the clock goes to 110. The next installation keeps
    // the tempo event and drops the clock event, which names a target.
    run();

    auto* heir = new Heir;
    core.setPatcherChangedHandler(heir);
    ASSERT_TRUE(core.setPatcher(PatcherPtr(heir)));
    EXPECT_EQ(core.getParameterValue(0), 0.25);
    EXPECT_EQ(core.getSampleRate(), 1000);
    EXPECT_EQ(core.getSamplesPerBlock(), 10U);
    run(1000);
    EXPECT_THAT(heir->takeLog(), ElementsAre("changed", "tempo 90 @ 200"));
}

TEST_F(Installation, ShutsOutBlocksPreparationAndPresetsWhileItLasts) {
    auto next = std::make_unique<TestPatcher>();
    double sample = 9;
    next->onInitialize = [&] {
        double* output = &sample;
        // These calls come from the installing thread, so they must turn back at once instead of
        // waiting. The block does not even write silence: the sample stays 9.
        core.process(nullptr, 0, &output, 1, 1);
        core.setPresetSync(makePreset({{"p0", 1}}));
        EXPECT_FALSE(core.prepareToProcess(1, 1));
        EXPECT_TRUE(core.getPresetSync()->isEmpty());
    };
    ASSERT_TRUE(core.setPatcher(std::move(next)));
    EXPECT_EQ(sample, 9);
    EXPECT_EQ(core.getCurrentTime(), 100);
    EXPECT_EQ(valueIn(*core.getPresetSync(), "p0"), 0);
}

TEST_F(Installation, OfAPatcherThatThrowsLeavesASilentEngineThatWorks) {
    auto broken = std::make_unique<TestPatcher>();
    broken->onInitialize = [] { throw std::runtime_error("initialize"); };
    EXPECT_THROW(core.setPatcher(std::move(broken)), std::runtime_error);
    // The old patcher does not come back; the engine goes on without one.
    EXPECT_EQ(core.getNumParameters(), 0U);
    EXPECT_EQ(core.getNumExternalDataRefs(), 0U);
    run();
    EXPECT_EQ(core.getCurrentTime(), 110);
    EXPECT_EQ(handler.take().back(), "startup end @ 100");
}

TEST_F(Installation, EndsItsQuietEvenWhenAHandlerThrowsAtTheEnd) {
    RecordingHandler thrower;
    thrower.onEvent = [](const std::string& line) {
        if (line.starts_with("startup end")) throw std::runtime_error("handler");
    };
    const auto interface = core.createParameterInterface(Kind::Sync, &thrower);
    ASSERT_TRUE(core.setPatcher(std::make_unique<TestPatcher>()));
    EXPECT_THROW(run(), std::runtime_error);

    // The touch is reported only if the throwing handler did not leave the engine in its startup
    // state. The block that threw still moved the clock to 110.
    handler.hearsTouches = true;
    core.setParameterValue(1, 1);
    run();
    EXPECT_THAT(handler.take(), testing::Contains("preset touched @ 110"));
}

TEST(StalledBlock, MakesAnInstallationGiveUpAndKeepTheOldPatcher) {
    // How long an installation waits for a running block; short, because the block here is stalled
    // on purpose.
    Engine engine(std::chrono::milliseconds(1));
    auto* old = new TestPatcher;
    engine.setPatcher(PatcherPtr(old));
    std::promise<bool> entered;
    std::promise<void> resume;
    old->onProcess = [&](size_t, size_t) {
        entered.set_value(engine.insideProcessThread());
        resume.get_future().wait();
    };
    std::thread audio([&] { engine.process(nullptr, 0, nullptr, 0, 1, nullptr, nullptr); });

    EXPECT_TRUE(entered.get_future().get());
    EXPECT_FALSE(engine.insideProcessThread());
    PatcherPtr next = std::make_unique<TestPatcher>();
    const auto offer = [&] { return engine.setPatcher(std::move(next)); };
    EXPECT_FALSE(offer());
    EXPECT_EQ(&engine.getPatcher(), old);
    resume.set_value();
    // The block must have ended before the second offer, or that could be refused too.
    audio.join();
    EXPECT_TRUE(offer());
}

TEST(PlainEngineCore, InstallsAPatcherAndServesEveryKindSynchronously) {
    EngineCore engine;
    RecordingHandler handler;
    const auto interface = engine.createParameterInterface(Kind::AsyncConcurrent, &handler);
    ASSERT_TRUE(engine.setPatcher(std::make_unique<TestPatcher>(1)));
    engine.processEventsUntil(0);
    EXPECT_THAT(handler.take(), ElementsAre("startup begin @ 0", "parameter 0 0 @ 0", "startup end @ 0"));
    EXPECT_EQ(engine.getParameterIndexForID("p0"), 0);
}

}  // namespace
}  // namespace KIVO
