/*
 * Checks what happens when two threads want the engine at once. One thread is parked inside the
 * engine at a parameter change while the test acts from another role, and the assertions tell
 * whether that second caller gives up, is queued or waits. The last test enters the engine again
 * from a callback it is itself running.
 */
#include <atomic>
#include <future>
#include <thread>

#include "box_fixture.h"
#include "driver/dictionary_json.h"
#include "kernel/roles.h"
#include "kivo_external_wrapper.h"

namespace {

/// A second thread that is kept inside the engine, in the patcher's first parameter change.
class Occupant {
public:
    Occupant(BoxPatcher& patcher, standin::Role role, const std::function<void()>& enter) {
        // The exchange lets just the first parameter change park; later ones, including those
        // after `leave`, return at once.
        patcher.onParameter = [this](size_t) {
            if (inside_.exchange(true)) return;
            inside_.notify_one();
            mayLeave_.wait(false);
        };
        thread_ = std::thread([role, enter] {
            const standin::ScopedRole scoped(role);
            enter();
        });
        // Returns once the thread is inside. If `enter` changes no parameter, this waits for good.
        inside_.wait(false);
    }

    // Has to run before the object is destroyed, because destroying a joinable `std::thread`
    // terminates the program.
    void leave() {
        mayLeave_ = true;
        mayLeave_.notify_one();
        thread_.join();
    }

private:
    std::atomic<bool> inside_{false};
    std::atomic<bool> mayLeave_{false};
    std::thread thread_;
};

struct EngineAccessTest : DawBoxTest {
    EngineAccessTest() { startAndSettle(); }

    long silencedBlocks() const { return kivo_silenced_blocks(box->object()); }
    double saved(const char* id) const { return standin::dictionaryToJson(box->value().get())[id]["value"]; }
};

TEST_F(EngineAccessTest, TheAudioThreadGivesUpAndIsSilent) {
    Occupant trigger(*patcher, standin::Role::Scheduler, [&] { box->set("p0", {1}); });
    // A non-zero sample is planted so that the 0 read later proves the block wrote silence instead
    // of leaving the buffer alone.
    box->output(0)[0] = 9;
    playBlock();
    trigger.leave();
    EXPECT_EQ(box->output(0)[0], 0);
    EXPECT_EQ(silencedBlocks(), 1);

    playBlock();
    EXPECT_EQ(box->output(0)[0], 1);
    EXPECT_EQ(silencedBlocks(), 1);
}

TEST_F(EngineAccessTest, ATriggerCallDuringABlockIsQueuedAndKeepsItsPlace) {
    // This set is still pending when the block starts, which gives the occupant a parameter change
    // to stop in. The 2 set meanwhile reads back at once but reaches the patcher later, before the
    // 3; were the order lost, the last value would be 2.
    box->set("p0", {1});
    Occupant block(*patcher, standin::Role::Audio, [] { standin::chain::play(kFrames); });
    host.onScheduler([&] {
        box->set("p0", {2});
        EXPECT_EQ(box->number("p0"), 2);
    });
    block.leave();
    EXPECT_EQ(patcher->values[0], 1);

    host.onScheduler([&] { box->set("p0", {3}); });
    playBlock();
    EXPECT_EQ(patcher->values[0], 3);
}

TEST_F(EngineAccessTest, APresetReadWaitsForTheBlockToEnd) {
    box->set("p0", {1});
    box->set("p5", {1});
    Occupant block(*patcher, standin::Role::Audio, [] { standin::chain::play(kFrames); });
    host.onAudio([&] { EXPECT_THAT(box->get("value").atoms, IsEmpty()) << "but not on an audio thread"; });

    auto reading = std::async(std::launch::async, [&] { return saved("p5"); });
    block.leave();
    EXPECT_EQ(reading.get(), 1);
}

TEST_F(EngineAccessTest, TheHostMayCallBackFromInsideTheEngine) {
    patcher->onParameter = [&](size_t index) {
        // Setting `p1` below calls this lambda again with index 1, and the guard ends the
        // recursion there.
        if (index != 0) return;
        EXPECT_EQ(saved("p0"), 2);
        box->set("p1", {1});
    };
    host.onScheduler([&] { box->set("p0", {2}); });
    EXPECT_EQ(saved("p1"), 1);
}

}  // namespace
