/*
 * Runs a CoreObject the way a host does, with process() on one side and events scheduled on the
 * other, and checks that the audio side takes no memory and no lock and neither loses nor reorders
 * events. Presets, parameter changes and notes enter through the core or a
 * ParameterEventInterface, wait in a queue and reach the patcher inside process(); drainEvents()
 * brings the interface up to date. The tests keep a raw pointer to the patcher they hand over and
 * compare what it received with what was sent. Each RealtimeProbe is made after the test's own
 * preparations, so these do not count.
 */
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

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

    // Drains nothing on a wake-up: tests call drainEvents() themselves, outside the stretch that a
    // probe watches.
    void eventsAvailable() override {}
    void run() { core.process(nullptr, 0, nullptr, 0, 64); }

    void loadPreset(double value) {
        auto preset = std::make_shared<PatcherState>();
        for (const std::string& id : patcher->ids) preset->getSubState(id.c_str()).add("value", value);
        interface->scheduleEvent(PresetEvent{0, PresetEvent::Type::Set, std::move(preset)});
    }

    // Members are built in this order and destroyed in reverse: the patcher exists before the core
    // takes it over, and the interface goes before the core that made it.
    TestPatcher* patcher = new TestPatcher(kParameters);
    CoreObject core{PatcherPtr(patcher)};
    std::unique_ptr<ParameterEventInterface> interface =
        core.createParameterInterface(Kind::AsyncConcurrent, this);
};

TEST_F(Playing, NeedsNoMemoryAndNoLockFromTheFirstBlockOn) {
    if (!RealtimeProbe::isAvailable()) GTEST_SKIP() << RealtimeProbe::kUnavailable;
    // A thread's first event opens its lane in the queue.
    core.scheduleEvent(TransportEvent{0, TransportState::Running});
    // 10,000 blocks of 64 frames at 48 kHz last about 13.3 s, so an event at 1e9 ms stays queued
    // through the whole test.
    core.scheduleEvent(TempoEvent{1e9, 90});

    for (int block = 0; block < 10'000; ++block) {
        const double value = (block % 7) / 7.0;
        if (block % 100 == 0) loadPreset(value);
        // The stride varies from 1 to 50, and with it the load: block 0 sets all 149 parameters,
        // block 49 just 0, 50 and 100.
        for (size_t i = 0; i < kParameters; i += 1 + block % 50) {
            interface->setParameterValue(i, 1 - value, 0);
        }

        // Building presets and calling the interface may allocate, so the probe starts after them;
        // it is read before drainEvents() for the same reason.
        const RealtimeProbe probe;
        core.scheduleEvent(BeatTimeEvent{0, value});
        core.setParameterValue(0, value);
        run();
        ASSERT_EQ(probe.violations(), RealtimeViolations{}) << "in block " << block;
        interface->drainEvents();
    }
}

/// Writes down the notes that reach it, into room made beforehand, as "note 3 @ 1003".
class Listening : public TestPatcher {
public:
    explicit Listening(size_t notes) : TestPatcher(kParameters) {
        logging = false;
        // Without this room push_back would allocate inside process(), and the probe would count
        // it against the core.
        heard.reserve(notes);
    }
    void processMidiEvent(Milliseconds time, int, const std::uint8_t* data, size_t) override {
        // Puts a note number back together from two 7-bit data bytes: 300 is sent as 44 and 2, and
        // 44 + 128 * 2 = 300.
        heard.push_back({data[1] + 128 * data[2], time});
    }

    std::vector<std::pair<int, Milliseconds>> heard;
};

TEST(Crowded, ABlockTakesInWhatFitsAndLeavesTheRestWaitingInOrder) {
    // A note a millisecond, as many as a block of 16384 frames can bring, and more.
    constexpr int kNotes = 400;
    for (const size_t frames : {64, 16384}) {
        SCOPED_TRACE(frames);
        auto* patcher = new Listening(kNotes);
        CoreObject core{PatcherPtr(patcher)};
        const auto interface = core.createParameterInterface(Kind::AsyncConcurrent, nullptr);
        const auto run = [&] { core.process(nullptr, 0, nullptr, 0, frames); };
        core.prepareToProcess(48000, frames);
        run();

        const Milliseconds start = core.getCurrentTime();
        auto preset = std::make_shared<PatcherState>();
        for (const std::string& id : patcher->ids) preset->getSubState(id.c_str()).add("value", 0.25);
        interface->scheduleEvent(PresetEvent{0, PresetEvent::Type::Set, std::move(preset)});
        // These changes follow a preset that sets 0.25 everywhere, so finding 0.75 in each
        // parameter at the end shows that the two were applied in the order sent.
        for (size_t i = 0; i < kParameters; ++i) interface->setParameterValue(i, 0.75, 0);
        for (int note = 0; note < kNotes; ++note) {
            interface->scheduleEvent(MidiEvent(start + note, 0, 0x90, note % 128, note / 128));
        }

        // The time limit of 800 ms ends the loop if a note gets lost. At 16384 frames a block
        // lasts 341.3 ms, so 400 notes need at least two blocks, and the limit allows three.
        const RealtimeProbe probe;
        while (patcher->heard.size() < kNotes && core.getCurrentTime() < start + 2 * kNotes) run();
        // A sanitizer build, where the probe sees nothing, checks the order alone.
        if (RealtimeProbe::isAvailable()) {
            EXPECT_EQ(probe.violations(), RealtimeViolations{});
        }

        ASSERT_EQ(patcher->heard.size(), kNotes);
        for (int note = 0; note < kNotes; ++note) {
            const auto [heard, time] = patcher->heard[note];
            ASSERT_EQ(heard, note);
            // Small blocks take each note in before its time; a large one leaves some to the next.
            const Milliseconds earliest = note > 0 ? patcher->heard[note - 1].second : start;
            // With 64 frames both bounds are the same, so note 5 must be heard at exactly start +
            // 5. With 16384 a note may come up to one block late, but not before its own time or
            // before the note ahead of it.
            ASSERT_GE(time, frames == 64 ? start + note : std::max(earliest, start + note)) << note;
            ASSERT_LE(time, frames == 64 ? start + note : start + note + 1000.0 * frames / 48000) << note;
        }
        EXPECT_THAT(patcher->values, testing::Each(0.75));
    }
}

TEST(Crowded, WhatIsQueuedIsAllAppliedAtOnceWhenItIsDue) {
    constexpr int kNotes = 1000;
    auto* patcher = new Listening(kNotes);
    CoreObject core{PatcherPtr(patcher)};
    core.prepareToProcess(48000, 64);
    core.process(nullptr, 0, nullptr, 0, 64);
    for (int note = 0; note < kNotes; ++note)
        core.scheduleEvent(MidiEvent(0, 0, 0x90, note % 128, note / 128));
    // One call has to empty the queue, however long it is, where process() may leave a part for
    // the next block.
    core.applyQueuedEvents();
    ASSERT_EQ(patcher->heard.size(), kNotes);
    for (int note = 0; note < kNotes; ++note) ASSERT_EQ(patcher->heard[note].first, note);
}

TEST_F(Playing, ComesToRestOnOneValueAfterManyThreadsHaveHadTheirWay) {
    std::atomic<bool> playing{true};
    std::thread audio([&] {
        while (playing) run();
    });
    std::thread scheduler([&] {
        while (playing) interface->drainEvents();
    });

    // Both meddlers write the same parameters at once, each about twenty times, with different
    // values; which one wins is left open.
    const auto meddle = [&](double share) {
        for (size_t step = 0; step < 3000; ++step) {
            const double value = share * static_cast<double>(step) / 3000;
            interface->setParameterValue(step % kParameters, value, 0);
            // Written values stay below 1, so two reads that race with the writers still cannot
            // add up to more than 2.
            EXPECT_LE(core.getParameterValue(step % kParameters) + interface->getParameterValue(0), 2);
            if (step % 100 != 0) continue;
            loadPreset(value);
            // The returned interface is dropped at once, so interfaces join and leave the core
            // while audio runs; the neighbour does the same with a whole core.
            core.createParameterInterface(Kind::AsyncConcurrent, nullptr);
            const CoreObject neighbour;
        }
    };
    std::thread other(meddle, 0.5);
    meddle(1);
    other.join();
    // Cleared after both meddlers are done, so that they have had the audio and scheduler threads
    // against them to the end.
    playing = false;
    audio.join();
    scheduler.join();

    // With the threads gone, these blocks take in what is still queued, and the drain then passes
    // the outcome to the interface. Without both steps the three views compared below could
    // differ.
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
        // The patcher's callback refers to this flag, so the patcher must be out of use before the
        // flag's scope ends.
        std::atomic<bool> heard{false};
        auto next = std::make_unique<TestPatcher>();
        next->onProcess = [&heard](size_t, size_t) { heard = true; };
        // An ASSERT here would leave the function with the audio thread still joinable, and its
        // destructor would end the program.
        EXPECT_TRUE(core.setPatcher(std::move(next)));
        while (!heard) std::this_thread::yield();
        // Must not return while a block still runs the old patcher, or that block would write to a
        // flag that is gone.
        core.setPatcher(nullptr);
    }
    playing = false;
    audio.join();
}

}  // namespace
}  // namespace KIVO
