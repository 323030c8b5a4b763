/*
 * Follows memory between the core object, the patcher's data references and two outside sources: a
 * handler called around each block, and lenders that call setExternalData with a releaser. The
 * fixture is itself that handler and logs its calls and the loans given back. A loan is bound by a
 * block, not when it is made, and comes back through its releaser. Later tests lend while a
 * patcher is being installed, from a releaser or a second thread.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "rig.h"

namespace KIVO {
namespace {

constexpr DataType kStereo{DataType::Type::Float32, 2, 48000};
// The sound reference takes 32-bit samples, so this type serves as the mismatch.
constexpr DataType kWide{DataType::Type::Float64, 2, 48000};

class ExternalData : public Rig, public ExternalDataHandler {
protected:
    ExternalData() { core.setExternalDataHandler(this); }

    void processBeginCallback(DataRefIndex count, const ExternalDataRef* const* refs,
                              const UpdateFunction& update, const ReleaseFunction& release) override {
        // "Borrowed" means just that the reference has no allocation of its own; it also appears
        // while nothing is bound.
        calls.push_back(joinWords("begin", count, refs[0]->getId(),
                                  refs[0]->getDataRef()->allocated ? "own" : "borrowed"));
        if (const auto action = std::exchange(onBegin, nullptr)) action(update, release);
    }
    void processEndCallback(DataRefIndex, const ExternalDataRef* const* refs) override {
        calls.emplace_back(refs[1]->isTouched() ? "end touched" : "end");
    }

    void lend(const char* id, char* memory, DataType type = kStereo) {
        // The size is fixed at 16, so memory must point to at least 16 bytes. The buffers hold
        // their own names, which lets the releaser log which one came back.
        core.setExternalData(id, memory, 16, type, [this](const char* name, const char* given) {
            returned.push_back(joinWords(name, given));
        });
    }
    // Reference 0 is internal and not listed, so the patcher's index 1 is index 0 for the core and
    // the handler.
    DataRef& sound() { return patcher->refs[1]; }

    std::function<void(const UpdateFunction&, const ReleaseFunction&)> onBegin;
    Lines calls;
    Lines returned;
    char first[16] = "first";
    char second[16] = "second";
};

TEST_F(ExternalData, ListsTheReferencesThatAreNotInternal) {
    EXPECT_EQ(core.getNumExternalDataRefs(), 2U);
    EXPECT_STREQ(core.getExternalDataId(1), "display");
    const ExternalDataInfo info = core.getExternalDataInfo(0);
    EXPECT_EQ(joinWords(static_cast<int>(info.type), info.file, info.tag), "1  buffer~");
    for (const int position : {-1, 2}) {
        EXPECT_STREQ(core.getExternalDataId(position), "");
        EXPECT_EQ(core.getExternalDataInfo(position).tag, nullptr);
    }
}

TEST_F(ExternalData, TheHandlerBindsMemoryOfTheRightWidthOnly) {
    sound().requestedSize = 8;
    sound().allocateIfNeeded();
    onBegin = [&](const auto& update, const auto&) {
        update(0, first, 16, kStereo);
        // Two references are listed, so index 2 is out of range and ignored.
        update(2, first, 16, kStereo);
    };
    run();
    EXPECT_EQ(sound().data, first);
    EXPECT_EQ(sound().type, kStereo);
    // 16 bytes / (2 channels * 4 bytes) = 2 frames.
    EXPECT_EQ(Float32Buffer(sound()).frames, 2U);

    // A wrong width from the handler unbinds what was there, and the patcher is told of the
    // changed view.
    onBegin = [&](const auto& update, const auto&) { update(0, second, 16, kWide); };
    run();
    EXPECT_EQ(sound().data, nullptr);
    EXPECT_EQ(Float32Buffer(sound()).frames, 0U);
    EXPECT_THAT(patcher->takeLog(), ElementsAre("view 1 @ 100", "view 1 @ 110"));
    EXPECT_THAT(calls, ElementsAre("begin 2 sound own", "end", "begin 2 sound borrowed", "end"));
}

TEST_F(ExternalData, TheHandlerSeesATouchOnceAndIsAlwaysToldTheEnd) {
    patcher->refs[2].touched = true;
    patcher->onProcess = [](size_t, size_t) { throw std::runtime_error("process"); };
    EXPECT_THROW(run(), std::runtime_error);
    // Dispatching an event outside a block also calls the handler; the touch is cleared by now,
    // although the block before threw.
    core.createParameterInterface(Kind::Trigger, nullptr)->scheduleEvent(UniversalEvent{});
    EXPECT_THAT(calls, ElementsAre("begin 2 sound borrowed", "end touched", "begin 2 sound borrowed", "end"));
}

TEST_F(ExternalData, LentMemoryIsBoundByTheNextBlockAndGivenBackOnce) {
    lend("sound", first);
    // Repeating a loan adds nothing to give back. The wide loan below is refused without
    // disturbing the first or calling its releaser.
    lend("sound", first);
    lend("sound", second, kWide);
    lend("unknown", second);
    core.releaseExternalData("unknown");
    EXPECT_EQ(sound().data, nullptr);
    run();
    EXPECT_EQ(sound().data, first);
    EXPECT_THAT(returned, IsEmpty());

    lend("sound", second);
    core.releaseExternalData("sound");
    core.releaseExternalData("sound");
    run();
    EXPECT_EQ(sound().size, 0U);
    EXPECT_THAT(returned, ElementsAre("sound first", "sound second"));
}

TEST_F(ExternalData, TheLenderGetsBackOnlyWhatItLentWhenTheHandlerBindsMemoryOfItsOwn) {
    char third[16] = "third";
    lend("sound", first);
    run();
    // The first pass binds the very memory that is on loan; the other two bring memory the lender
    // did not give, which must not reach its releaser.
    for (char* memory : {first, second, third}) {
        onBegin = [&](const auto& update, const auto&) { update(0, memory, 16, kStereo); };
        run();
    }
    EXPECT_EQ(sound().data, third);
    EXPECT_THAT(returned, ElementsAre("sound first"));
}

TEST_F(ExternalData, TheLenderGetsItsOwnMemoryBackAfterThePatcherReplacedIt) {
    lend("sound", first);
    run();
    // 100 frames do not fit in 16 bytes, so the reference gets memory of its own in place of the
    // loan.
    Float32Buffer(sound()).setSize(100);
    onBegin = [](const auto&, const auto& release) { release(0); };
    run();
    EXPECT_EQ(sound().data, nullptr);
    EXPECT_THAT(returned, ElementsAre("sound first"));
}

TEST_F(ExternalData, IsLentSafelyWhileAnotherThreadInstallsPatchers) {
    std::promise<void> lending;
    std::atomic<bool> lent{false};
    std::thread lender([&] {
        lending.set_value();
        for (int i = 0; i < 1000; ++i) core.setExternalData("sound", first, 16, kStereo);
        lent = true;
    });
    lending.get_future().wait();
    TestPatcher* installed = nullptr;
    do {
        installed = new TestPatcher;
        EXPECT_TRUE(core.setPatcher(PatcherPtr(installed)));
    } while (!lent);
    lender.join();
    // The last loan may have come before or after the last installation; one block must bind it
    // either way.
    run();
    EXPECT_EQ(installed->refs[1].data, first);
}

TEST_F(ExternalData, ALenderThatANewPatcherGivesItsMemoryBackMayLendAgainAtOnce) {
    const auto lendAgainWhenGivenBack = [this](const char* id, char* memory, char* next) {
        // Runs inside setPatcher, so the core has to accept a loan while it is still giving others
        // back.
        core.setExternalData(id, memory, 16, kStereo, [this, next](const char* name, const char*) {
            core.setExternalData(name, next, 16, kStereo);
        });
    };
    char third[16] = "third";
    lendAgainWhenGivenBack("sound", first, second);
    lendAgainWhenGivenBack("display", third, first);
    run();

    // The sound's new loan reaches the new patcher; the display's, whose reference is gone, is ignored.
    auto* installed = new TestPatcher;
    installed->refs.pop_back();
    EXPECT_TRUE(core.setPatcher(PatcherPtr(installed)));
    core.setExternalDataHandler(nullptr);  // It reads the display.
    run();
    EXPECT_EQ(installed->refs[1].data, second);
}

/// A lender's own lock. It gives up after a while, so that a test that would hang fails instead.
class LenderLock {
public:
    // The mutex guards the flag alone and is free while the lock is held, so a waiter can time
    // out. On false the lock was not taken and must not be unlocked.
    bool lockWithin(std::chrono::seconds limit) {
        std::unique_lock guard(mutex_);
        if (!freed_.wait_for(guard, limit, [&] { return !held_; })) return false;
        held_ = true;
        return true;
    }
    void unlock() {
        {
            const std::lock_guard guard(mutex_);
            held_ = false;
        }
        freed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    bool held_ = false;
};

TEST_F(ExternalData, ALenderWhoseReleaserTakesALockThatItsOtherThreadHoldsToLendAgainIsGivenItsMemory) {
    LenderLock lenderLock;
    Lines given;
    core.setExternalData("sound", first, 16, kStereo, [&](const char* name, char* memory) {
        if (!lenderLock.lockWithin(std::chrono::seconds(10))) return given.push_back("stalled");
        given.push_back(joinWords(name, memory));
        lenderLock.unlock();
    });
    run();

    std::promise<void> holding, installing;
    std::thread lender([&] {
        EXPECT_TRUE(lenderLock.lockWithin(std::chrono::seconds(10)));
        holding.set_value();
        // Puts the loan below inside the installation, with the lender's lock held. If the core
        // kept a lock of its own while it called the releaser, the threads would wait for each
        // other until the releaser gave up and logged "stalled".
        installing.get_future().wait();
        core.setExternalData("sound", second, 16, kStereo);
        lenderLock.unlock();
    });
    holding.get_future().wait();
    auto* installed = new TestPatcher;
    installed->onInitialize = [&] { installing.set_value(); };
    EXPECT_TRUE(core.setPatcher(PatcherPtr(installed)));
    lender.join();
    EXPECT_THAT(given, ElementsAre("sound first"));
    run();
    EXPECT_EQ(installed->refs[1].data, second);
}

TEST_F(ExternalData, ANewPatcherGivesBackWhatTheOldOneBorrowed) {
    lend("sound", first);
    lend("display", second);
    run();
    auto next = std::make_unique<TestPatcher>();
    next->refs.pop_back();
    core.setPatcher(std::move(next));
    // Given back by setPatcher itself, before another block, and also for the sound, which the new
    // patcher still has.
    EXPECT_THAT(returned, ElementsAre("sound first", "display second"));

    core.setPatcher(nullptr);
    calls.clear();
    run();
    EXPECT_EQ(returned.size(), 2U);
    EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
}  // namespace KIVO
