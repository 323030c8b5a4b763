#include <atomic>
#include <thread>

#include "realtime_probe.h"
#include "rig.h"

namespace KIVO {
namespace {

using test_support::RealtimeProbe;
using test_support::RealtimeViolations;

constexpr size_t kParameters = 149;

/// A core object as a host sets it up, with a patcher of a real one's size.
class Playing : public testing::Test, public EventHandler {
protected:
    Playing() {
        patcher->logging = false;
        core.prepareToProcess(48000, 64);
    }

    void eventsAvailable() override {}
    void run() { core.process(nullptr, 0, nullptr, 0, 64); }

    void loadPreset(double value) {
        auto preset = std::make_shared<PatcherState>();
        for (const std::string& id : patcher->ids) preset->getSubState(id.c_str()).add("value", value);
        interface->scheduleEvent(PresetEvent{0, PresetEvent::Type::Set, std::move(preset)});
    }

    TestPatcher* patcher = new TestPatcher(kParameters);
    CoreObject core{PatcherPtr(patcher)};
    std::unique_ptr<ParameterEventInterface> interface =
        core.createParameterInterface(Kind::AsyncConcurrent, this);
};

TEST_F(Playing, NeedsNoMemoryAndNoLockFromTheFirstBlockOn) {
    if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
    // A thread's first event opens its lane in the queue.
    core.scheduleEvent(TransportEvent{0, TransportState::Running});
    core.scheduleEvent(TempoEvent{1e9, 90});

    for (int block = 0; block < 10'000; ++block) {
        const double value = (block % 7) / 7.0;
        if (block % 100 == 0) loadPreset(value);
        for (size_t i = 0; i < kParameters; i += 1 + block % 50) {
            interface->setParameterValue(i, 1 - value, 0);
        }

        const RealtimeProbe probe;
        core.scheduleEvent(BeatTimeEvent{0, value});
        core.setParameterValue(0, value);
        run();
        ASSERT_EQ(probe.violations(), RealtimeViolations{}) << "in block " << block;
        interface->drainEvents();
    }
}

TEST_F(Playing, ComesToRestOnOneValueAfterManyThreadsHaveHadTheirWay) {
    std::atomic<bool> playing{true};
    std::thread audio([&] {
        while (playing) run();
    });
    std::thread scheduler([&] {
        while (playing) interface->drainEvents();
    });

    const auto meddle = [&](double share) {
        for (size_t step = 0; step < 3000; ++step) {
            const double value = share * static_cast<double>(step) / 3000;
            interface->setParameterValue(step % kParameters, value, 0);
            EXPECT_LE(core.getParameterValue(step % kParameters) + interface->getParameterValue(0), 2);
            if (step % 100 != 0) continue;
            loadPreset(value);
            core.createParameterInterface(Kind::AsyncConcurrent, nullptr);
            const CoreObject neighbour;
        }
    };
    std::thread other(meddle, 0.5);
    meddle(1);
    other.join();
    playing = false;
    audio.join();
    scheduler.join();

    for (int block = 0; block < 20; ++block) run();
    interface->drainEvents();
    for (size_t i = 0; i < kParameters; ++i) {
        ASSERT_EQ(interface->getParameterValue(i), patcher->values[i]) << i;
        ASSERT_EQ(core.getParameterValue(i), patcher->values[i]) << i;
    }
}

TEST_F(Playing, MayHaveItsPatcherReplaced) {
    std::atomic<bool> playing{true};
    std::thread audio([&] {
        while (playing) run();
    });
    for (int generation = 0; generation < 50; ++generation) {
        std::atomic<bool> heard{false};
        auto next = std::make_unique<TestPatcher>();
        next->onProcess = [&heard](size_t, size_t) { heard = true; };
        EXPECT_TRUE(core.setPatcher(std::move(next)));
        while (!heard) std::this_thread::yield();
        core.setPatcher(nullptr);
    }
    playing = false;
    audio.join();
}

}  // namespace
}  // namespace KIVO
