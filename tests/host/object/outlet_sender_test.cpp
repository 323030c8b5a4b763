/*
 * Checks how what the patcher sends reaches the box's outlets. Messages sent during a block are
 * held back and leave after it, in the order they were sent, in both editions. A clock callback on
 * the scheduler is the other path: there a message leaves before the callback returns.
 */
#include "box_fixture.h"

namespace {

using KIVO::hashTag;
using standin::SentMessage;

struct OutletSenderTest : BoxTest, testing::WithParamInterface<standin::Edition> {
    OutletSenderTest() : BoxTest({.edition = GetParam()}) { startAndSettle(); }
};

TEST_P(OutletSenderTest, WhatABlockSendsLeavesAfterItInOrder) {
    // `out3` has an outlet of its own, while the other tags share the port outlet, with the tag as
    // selector. The MIDI event leaves as two lists of one byte, 0xC0 and 5, without the third
    // byte. Two sends leave no trace: the empty list to `out3` and the number whose second
    // argument is not 0. An empty list to `info` does go out.
    inNextBlock([&](KIVO::EngineInterface& engine) {
        engine.sendNumMessage(hashTag("out3"), 0, 1.5, 0);
        engine.sendMidiEvent(0, 0xC0, 5, 0, 0);
        engine.sendBangMessage(hashTag("out3"), 0, 0);
        engine.sendListMessage(hashTag("out3"), 0, {1, 2}, 0);
        engine.sendListMessage(hashTag("out3"), 0, {}, 0);
        engine.sendNumMessage(hashTag("out3"), hashTag("inner"), 9, 0);
        engine.sendNumMessage(hashTag("info"), 0, 4, 0);
        engine.sendListMessage(hashTag("info"), 0, {}, 0);
        engine.sendNumMessage(hashTag("nameless"), 0, 6, 0);
        // Still inside the block, so nothing may have left yet.
        EXPECT_THAT(box->takeSent(), IsEmpty());
    });
    playBlock();
    EXPECT_EQ(box->takeSent(), (std::vector<SentMessage>{{2, "list", {1.5}},
                                                         {3, "list", {0xC0}},
                                                         {3, "list", {5}},
                                                         {2, "bang", {}},
                                                         {2, "list", {1.0, 2.0}},
                                                         {4, "info", {4.0}},
                                                         {4, "info", {}},
                                                         {4, "", {6.0}}}));
}

TEST_P(OutletSenderTest, AFloodIsNotCut) {
    inNextBlock([](KIVO::EngineInterface& engine) {
        // One block sends 700 messages, and a queue of fixed size below that would lose some.
        for (int i = 0; i < 700; ++i) engine.sendBangMessage(hashTag("out3"), 0, 0);
    });
    playBlock();
    EXPECT_EQ(box->takeSent().size(), 700U);
}

INSTANTIATE_TEST_SUITE_P(Editions, OutletSenderTest,
                         testing::Values(standin::Edition::Standalone, standin::Edition::Daw));

TEST_F(DawBoxTest, TheSchedulerServesThePatchersClocksAndSendsAtOnce) {
    startAndSettle();
    // Runs during `runPending` below. The count of 1 is taken inside the callback, which shows
    // that the bang did not wait for a block.
    patcher->onClock = [&](auto, double) {
        patcher->getEngine()->sendBangMessage(hashTag("out3"), 0, 0);
        EXPECT_TRUE(velm::systhread_istimerthread());
        EXPECT_EQ(box->takeSent().size(), 1U);
    };
    inNextBlock([&](KIVO::EngineInterface& engine) { engine.scheduleClockEvent(patcher, 7, 30); });
    playBlock();

    // Setting the time runs nothing by itself; the due clock is served by `runPending`.
    standin::setCurrentTime(30);
    host.runPending();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("clock 7 @ 30"));
}

}  // namespace
