/*
 * Checks the test host itself, so that tests of plug-ins can rely on how it allocates, dispatches,
 * notifies and keeps time. A Host loads a plug-in and makes a Box around one of its objects. Tests
 * send the box messages or set its attributes, then take what it sent and what was printed to the
 * console. Work done in onAudio() can leave something for the main thread, which happens when
 * runPending() is called.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "host_helpers.h"
#include "realtime_probe.h"

namespace standin {
namespace {

using namespace velm;
using test_support::RealtimeProbe;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(Objects, AreZeroedAndAlignedAsAnyBlockOfTheAllocatorAndNoMore) {
    constexpr long kSize = 200;
    velmclass* type = class_new("blank", nullptr, nullptr, kSize, nullptr, 0);
    // Each round fills its block with ones before freeing it. If the allocator hands the same
    // memory out again, the next round sees whether it is really cleared.
    for (int round = 0; round < 8; ++round) {
        const Owned<char> block(static_cast<char*>(object_alloc(type)));
        // The object header is left out, as it is filled in on allocation; the rest up to the
        // class's size must be zero.
        const std::span<char> body(block.get() + sizeof(object), block.get() + kSize);
        const auto address = reinterpret_cast<std::uintptr_t>(block.get());
        EXPECT_EQ(address % alignof(std::max_align_t), 0U);
        EXPECT_NE(address % 64, 0U) << "a plug-in that needs more would not be seen to fail";
        EXPECT_EQ(std::count(body.begin(), body.end(), 0), std::ssize(body));
        std::fill(body.begin(), body.end(), 1);
    }
}

TEST(Host, SaysWhatItCannotLoadOrMake) {
    Host host;
    EXPECT_THAT([&] { host.loadPlugin(TEST_PACKAGE, "absent~"); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("absent~.so")));
    // The class was never loaded, so making a box of it throws as well.
    EXPECT_THROW(host.makeBox("absent~"), std::runtime_error);
    // The first host is still alive here, and a second beside it is refused.
    EXPECT_THROW(Host{}, std::runtime_error);
}

TEST(Host, ShowsItsEditionToTheBoxBeingMade) {
    {
        // The inner scope ends this host before the next one is made, since two cannot exist
        // together.
        Host host;
        EXPECT_THAT(makeGain(host).takeSent(), IsEmpty());
    }
    Host host({.edition = Edition::Daw, .deviceClass = "zko_device"});
    EXPECT_THAT(makeGain(host).takeSent(), ElementsAre(SentMessage{1, "zko_device", {1.0}}));
    // The binding lasts just while the box is being made and is gone afterwards, though the host
    // lives on.
    EXPECT_EQ(gensym("#P")->bound, nullptr);
}

TEST(Messages, AreDispatchedByTheirTypeCodes) {
    Host host;
    Box box = makeGain(host);
    EXPECT_THAT(box.outlets(), ElementsAre("signal", ""));
    // Arguments are fitted to the method's types: 3.9 sent to "int" arrives as 3, and a "float"
    // without an argument gets 0.
    const struct {
        const char* selector;
        Atoms atoms;
        SentMessage answer;
    } cases[] = {
        {"bang", {}, {1, "inlet", {2.0}}},    {"int", {3.9}, {1, "int", {3.0}}},
        {"float", {4}, {1, "float", {4.0}}},  {"float", {}, {1, "float", {0.0}}},
        {"name", {"abc"}, {1, "abc", {0.0}}}, {"list", {1, "b"}, {1, "list", {1, "b"}}},
    };
    for (const auto& each : cases) {
        // The last argument is the inlet, which the answer to "bang" reports back as 2.0.
        EXPECT_TRUE(box.send(each.selector, each.atoms, 2));
        EXPECT_THAT(box.takeSent(), ElementsAre(each.answer));
    }

    // Refused selectors return false, leave one console line that names them and make the box send
    // nothing.
    for (const char* selector : {"dspstate", "unknown"}) {
        EXPECT_FALSE(box.send(selector, {1}));
        EXPECT_THAT(takeConsoleLines(), ElementsAre(testing::Field(&ConsoleLine::text, HasSubstr(selector))));
    }
    EXPECT_THAT(box.takeSent(), IsEmpty());
}

TEST(Attributes, AreSetByArgumentsMessagesAndCalls) {
    Host host;
    // The unknown "@nothing" costs one console line, and the "@gain" after it is still applied.
    Box box = makeGain(host, {7, "@nothing", 1, "@gain", 2});
    EXPECT_EQ(box.number("gain"), 2);
    EXPECT_EQ(takeConsoleLines().size(), 1U);
    box.send("gain", {3});
    EXPECT_EQ(box.number("gain"), 3);
    // The attribute cannot be set from outside: the call reports false and the value stays at 3.
    EXPECT_FALSE(box.set("fixed", {4}));
    EXPECT_EQ(box.number("fixed"), 3);
    EXPECT_THROW(box.get("nothing"), std::runtime_error);
}

TEST(Attributes, AnnounceTouchesOnceAndOnTheMainThread) {
    Host host;
    const Box box = makeGain(host);
    host.onAudio([&] {
        object_attr_touch(box.object(), gensym("gain"));
        object_attr_touch(box.object(), gensym("gain"));
    });
    // Nothing is announced from within the audio call. The two touches wait for runPending() and
    // arrive there as one.
    EXPECT_EQ(box.touches("gain"), 0);
    host.runPending();
    EXPECT_EQ(box.touches("gain"), 1);
    EXPECT_EQ(box.touches("fixed"), 0);
}

/// As Velm promises no array to fill, the getter makes its own, of one atom, and the host frees it.
TEST(Attributes, AreReadOnTouchThroughTheGetterWithNoAtomsLent) {
    Host host;
    const Box box = makeGain(host, {"@gain", 0.5});
    host.onAudio([&] {
        // Made inside the callback, so that it watches the touch alone. The one allocation is the
        // getter's atom and the one free is the host's.
        const RealtimeProbe probe;
        object_attr_touch(box.object(), gensym("gain"));
        if (RealtimeProbe::isAvailable()) {
            EXPECT_EQ(probe.violations(), (test_support::RealtimeViolations{.allocations = 1, .frees = 1}));
        }
    });
    EXPECT_EQ(box.readOnTouch("gain"), Atoms{0.5});
}

TEST(Notifications, ReachClientsUntilEitherSideIsFreed) {
    Host host;
    std::vector<std::string> heard;
    const Client::Listener listen = [&](const std::string& message) { heard.push_back(message); };
    std::optional<Box> box = makeGain(host);
    // Three clients leave in three ways: this one is freed, the next is detached but lives on, and
    // the last stays until the box itself goes.
    auto freed = Client::attachedTo(box->object(), listen);
    const auto detached = Client::attachedTo(box->object(), listen);
    const auto staying = Client::attachedTo(box->object(), listen);

    object_notify(box->object(), gensym("first"), nullptr);
    freed.reset();
    object_detach_byptr(detached.get(), box->object());
    object_notify(box->object(), gensym("second"), nullptr);
    // Freeing the box sends "free" to the clients still attached, which is one by now. That makes
    // three times "first", one "second" and one "free".
    box.reset();
    EXPECT_THAT(heard, ElementsAre("first", "first", "first", "second", "free"));
}

TEST(Transport, MovesWithTimeAndTellsItsClientsWhenItGoes) {
    Host host;
    itm* transport = itm_getfromarg(nullptr, gensym(""));
    // Passes while the transport stands still, so it adds nothing to the ticks.
    host.advance(100);
    itm_resume(transport);
    host.advance(500);
    object_attr_setfloat(transport, gensym("tempo"), 60);
    host.startAudio({1000, 250});
    host.advance(500);
    // The first 500 ms, before the tempo is set, give one beat; the second 500 ms at 60 beats a
    // minute give half a beat. Time counts the same way before and after audio starts.
    EXPECT_DOUBLE_EQ(itm_getticks(transport), 1.5 * ticks_per_beat);

    std::string heard;
    const Client::Listener listen = [&](const std::string& message) { heard += message; };
    const auto client = Client::attachedTo(transport, listen);
    replaceTransport();
    EXPECT_EQ(heard, "free");
    // The old pointer is compared but not followed, as its object has been freed.
    EXPECT_NE(itm_getfromarg(nullptr, gensym("")), transport);
}

}  // namespace
}  // namespace standin
