/*
 * Sends messages to the box's inlets and compares the lines the patcher logs for them. Messages
 * sent outside the scheduler wait for a block, so most tests send a batch, play one block and read
 * the log. The later tests use the scheduler, where a message runs at once, and look at its order
 * and time stamp.
 */
#include "box_fixture.h"

namespace {

using InletMessagesTest = BoxTest;
using DawInletMessagesTest = DawBoxTest;

/// The patcher's line for a message that arrives in the second block.
std::string arrival(const char* kind, const char* tag, const auto&... value) {
    // The words are the kind, the hashed tag, a 0, the values and the time, so `arrival("number",
    // "in1", 7)` ends in `0 7 @ 1`.
    return test_support::joinWords(kind, KIVO::hashTag(tag), 0, value..., "@ 1");
}

// The number of atoms decides the kind: a list of one arrives as a number, a list of three as a
// list, and `message foo` with nothing behind the tag as an empty list.
TEST_F(InletMessagesTest, BecomeTaggedEvents) {
    startAndSettle();
    box->send("int", {7});
    box->send("float", {0.5});
    box->send("list", {1});
    box->send("list", {1, 2.5, 3});
    box->send("bang");
    box->send("freq", {440}, 1);
    box->send("message", {"foo"}, 2);
    box->send("message", {"foo", "bang"});
    playBlock();
    EXPECT_THAT(patcher->takeLog(), ElementsAre(arrival("number", "in1", 7), arrival("number", "in1", 0.5),
                                                arrival("number", "in1", 1), arrival("list", "in1", "of 3"),
                                                arrival("bang", "in1"), arrival("number", "freq", 440),
                                                arrival("list", "foo", "of 0"), arrival("bang", "foo")));
}

// The last three sends go to inlets that don't take that kind of message. They must leave neither
// an event nor a console line.
TEST_F(InletMessagesTest, WhatIsWrongIsReportedAndWhatIsMisplacedIgnored) {
    startAndSettle();
    box->send("message");
    box->send("message", {5});
    box->send("message", {"foo", "bang", 1});
    box->send("freq", {"high"});
    box->send("int", {0xF8}, 1);
    box->send("float", {1.0}, 3);
    box->send("bang", {}, 2);
    playBlock();
    EXPECT_THAT(patcher->takeLog(), IsEmpty());
    EXPECT_THAT(consoleTexts(), ElementsAre("message is missing tag",
                                            "message only allows \"bang\" or numeric values (1 or more)",
                                            "freq only allows \"bang\" or numeric values (1 or more)"));
}

TEST_F(InletMessagesTest, EachMidiInletHasAParserOfItsOwn) {
    startAndSettle();
    // Bytes for the two inlets are interleaved, so a shared parser would mix them up. Inlet 4
    // completes first with 192 5, as its message needs two bytes; inlet 3 follows with 144 44 100,
    // where 300 has become 44 (300 - 256).
    for (const auto& [inlet, byte] : {std::pair{3, 0x90}, {4, 0xC0}, {3, 300}, {4, 5}, {3, 100}}) {
        box->send("int", {byte}, inlet);
    }
    playBlock();
    EXPECT_THAT(patcher->takeLog(), ElementsAre("midi 1 2 192 5 0 @ 1", "midi 0 3 144 44 100 @ 1"));
}

TEST_F(DawInletMessagesTest, OnlyTheSchedulerRunsTheEngineAtOnceAndItOvertakesNothing) {
    startAndSettle();
    // Sent off the scheduler, the 1 stays queued and the log is empty. The scheduler's call then
    // works through the queue before its own message, which puts 1 ahead of 2.
    box->send("int", {1});
    EXPECT_THAT(patcher->takeLog(), IsEmpty());
    host.onScheduler([&] { box->send("int", {2}); });
    EXPECT_THAT(patcher->takeLog(), ElementsAre(arrival("number", "in1", 1), arrival("number", "in1", 2)));
}

/// With audio on and no block, the host's time moves ahead of the engine's.
struct TimeStampTest : BoxTest, testing::WithParamInterface<std::pair<const char*, const char*>> {
    TimeStampTest() : BoxTest({.edition = standin::Edition::Daw, .deviceClass = GetParam().first}) {}
};

TEST_P(TimeStampTest, TheDawStampsTheHostsTimeOnlyForAZkoDevice) {
    startAndSettle();
    // The clock moves to 50 without a block being played, so the engine still stands at 1 and the
    // two times can be told apart in the log.
    standin::setCurrentTime(50);
    host.onScheduler([&] { box->send("bang"); });
    EXPECT_THAT(patcher->takeLog(), ElementsAre(testing::EndsWith(GetParam().second)));
}

INSTANTIATE_TEST_SUITE_P(Devices, TimeStampTest,
                         testing::Values(std::pair{"zko_device", "@ 50"}, std::pair{"device", "@ 1"},
                                         std::pair{"", "@ 1"}));

}  // namespace
