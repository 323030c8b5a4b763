/*
 * Checks that the patcher follows the host's transport and can move it. Each block compares the
 * transport with what was last sent and passes on the differences, which the tests read from the
 * patcher's log. Other tests free or replace the transport, once while a block on another thread
 * is reading it, and the last one sends changes the opposite way.
 */
#include <atomic>
#include <thread>

#include "box_fixture.h"
#include "kernel/roles.h"

namespace {

struct SyncTest : BoxTest {
    std::vector<std::string> nextBlock() {
        playBlock();
        return patcher->takeLog();
    }

    // Delivers a notification to the box, with the message and the sender chosen by the test.
    void notify(const char* message, void* sender) {
        velm::call_method(box->object(), velm::gensym("notify"), velm::gensym("nobox"), velm::gensym(message),
                          sender, nullptr);
    }
};

TEST_F(SyncTest, SendsOnlyWhatChanged) {
    startAndSettle();
    EXPECT_THAT(nextBlock(), IsEmpty());

    // At tempo 60 a beat lasts a second, so the next block, 1 ms later, reports 8.001 and nothing
    // else. The 2 for `running` is sent as 1.
    standin::setTransportState({.tempo = 60, .running = 2, .beats = 8, .denominator = 8});
    EXPECT_THAT(nextBlock(),
                ElementsAre("tempo 60 @ 2", "transport 1 @ 2", "beat 8 @ 2", "signature 4 8 @ 2"));
    EXPECT_THAT(nextBlock(), ElementsAre("beat 8.001 @ 3"));

    // Negative values count as unknown and are not sent, so only the stop is left to report.
    standin::setTransportState({.tempo = -1, .running = 0, .beats = -1, .numerator = -1, .denominator = 8});
    EXPECT_THAT(nextBlock(), ElementsAre("transport 0 @ 4"));
}

TEST_F(SyncTest, ASecondSetUpSendsEverythingAgain) {
    startAndSettle();
    velm::call_method(box->object(), velm::gensym("setup"), velm::gensym("setup"), 0, nullptr);
    EXPECT_THAT(nextBlock(),
                ElementsAre("tempo 120 @ 1", "transport 0 @ 1", "beat 0 @ 1", "signature 4 4 @ 1"));
    // Setting up twice must not register twice, or the count would not return to 0 with the box.
    EXPECT_EQ(standin::transportUsers(), 1);
    box.reset();
    EXPECT_EQ(standin::transportUsers(), 0);
}

TEST_F(SyncTest, LetsGoOfAFreedTransportUntilAudioIsPreparedAgain) {
    startAndSettle();
    // Neither message ends the connection: the first has the wrong sender, the second the wrong
    // text. The tempo of 90 still arrives.
    notify("free", box->object());
    notify("changed", standin::currentTransport());
    standin::setTransportState({.tempo = 90});
    EXPECT_THAT(nextBlock(), ElementsAre("tempo 90 @ 1"));

    standin::replaceTransport();
    standin::setTransportState({.tempo = 100});
    EXPECT_THAT(nextBlock(), IsEmpty());
    host.startAudio();
    EXPECT_THAT(nextBlock(), ElementsAre("tempo 100 @ 3"));
}

struct ThreadedSyncTest : BoxTest {
    ThreadedSyncTest() : BoxTest({.threading = standin::Threading::Threaded}) {}
};

TEST_F(ThreadedSyncTest, TheTransportsEndWaitsForTheBlockThatIsReadingIt) {
    velm::itm* const transport = standin::currentTransport();
    std::atomic<bool> inside = false, freed = false;
    // -1 means the main thread has not yet begun to end the transport, so `mainWaits` stays false
    // until the real count is stored.
    std::atomic<long> sleepsBeforeTheEnd = -1;
    // The first block that reads the transport stays inside until it has been freed, or until the main
    // thread sleeps in its end, waiting for the block.
    const standin::TransportReadListener holdTheFirstReader = [&](const velm::itm* read) {
        // Holds just the first read of this one transport; reads of its replacement and later
        // blocks pass through.
        if (read != transport || inside.exchange(true)) return;
        const auto mainWaits = [&] {
            const long before = sleepsBeforeTheEnd;
            return before >= 0 && standin::sleepsIn(standin::Role::Main) > before;
        };
        while (!freed && !mainWaits()) std::this_thread::yield();
    };
    standin::listenToTransportReads(&holdTheFirstReader);
    host.startAudio();
    host.runUntil([&] { return inside.load(); });

    // Must be stored before the transport is replaced, or a sleep during the replacement could not
    // be told from earlier ones.
    sleepsBeforeTheEnd = standin::sleepsIn(standin::Role::Main);
    standin::replaceTransport();
    // Lets the reader go even if the main thread never slept, so that `stopAudio` is not left
    // waiting for a held block.
    freed = true;
    host.stopAudio();
    // The listener is a local object, so it is removed before it goes out of scope, and after
    // audio has stopped.
    standin::listenToTransportReads(nullptr);
    EXPECT_THAT(consoleTexts(), IsEmpty());
}

TEST_F(SyncTest, ThePatcherMovesTheHostsTransport) {
    standin::setTransportState({.running = 1});
    startAndSettle();
    inNextBlock([](KIVO::EngineInterface& engine) {
        engine.sendTransportEvent(KIVO::TransportState::Stopped);
        engine.sendTempoEvent(97);
        engine.sendBeatTimeEvent(2.5);
        engine.sendTimeSignatureEvent(7, 8);
    });
    playBlock();
    EXPECT_THAT(standin::transportState(), testing::FieldsAre(97, 0, 2.5, 7, 8));
}

}  // namespace
