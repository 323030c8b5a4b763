/*
 * Checks on which thread a message's handler runs, what happens to calls that must wait for the
 * main thread, and how names and types are matched to the host's. A call from the scheduler
 * returns an empty list and waits until runPending, unless the message or its class may run on any
 * thread. The careful message keeps a short queue of such calls, state just the newest, and the
 * recorder in listener shows which ones ran, in what order and from which inlet.
 */
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#include "binding_fixture.h"

namespace lumo::quon {
namespace {

using Message = BindingTest;
using ThreadedMessage = ThreadedBindingTest;

template <threadsafe thread_rule = threadsafe::main_thread>
struct listener : object<listener<thread_rule>, thread_rule> {
    // Comes first because the handlers of the messages below write to it.
    recorder calls;
    inlet<> left{*this, ""};
    inlet<> right{*this, ""};
    message<> careful{*this, "careful", calls.answering({42})};
    message<> dictionary{*this, "dictionary", calls.answering()};
    direct_message anywhere{*this, "anywhere", calls.answering({42})};
    message<threadsafe::as_owner, waiting::latest_call> state{*this, "state", calls.answering({42})};
};

TEST_F(Message, KeepsThreeCallsForTheMainThreadAndDropsTheFourth) {
    standin::Box box = make<listener<>>();
    auto& self = inside<listener<>>(box);
    host.onScheduler([&] {
        // Calls 1 to 3 fill the queue and 4 is dropped.
        box.send("careful", {1}, 1);
        for (int i = 2; i <= 4; ++i) EXPECT_THAT(self.careful(atom(i)), IsEmpty());
    });
    EXPECT_THAT(self.calls.lists, IsEmpty());

    host.runPending();
    // On the main thread the handler runs within the call, so its 42 comes back.
    EXPECT_THAT(self.careful(atom(5)), ElementsAre(42));
    EXPECT_THAT(self.calls.lists, ElementsAre(atoms{1}, atoms{2}, atoms{3}, atoms{5}));
    EXPECT_THAT(self.calls.inlets, ElementsAre(1, 0, 0, 0));
    EXPECT_THAT(self.calls.on_main, testing::Each(true));
}

TEST_F(Message, OfAStateKeepsOnlyTheNewestCallForTheMainThread) {
    standin::Box box = make<listener<>>();
    auto& self = inside<listener<>>(box);
    host.onScheduler([&] {
        for (int i = 1; i <= 4; ++i) EXPECT_THAT(self.state(atom(i)), IsEmpty());
    });
    host.runPending();

    // A call on the main thread is newer than the one that still waits.
    host.onScheduler([&] { self.state(atom(5)); });
    // Runs at once and makes the waiting 5 obsolete, which is why 5 is missing from the lists
    // below.
    EXPECT_THAT(self.state(atom(6)), ElementsAre(42));
    host.runPending();

    host.onScheduler([&] { box.send("state", {7}, 1); });
    host.runPending();
    EXPECT_THAT(self.calls.lists, ElementsAre(atoms{4}, atoms{6}, atoms{7}));
    EXPECT_THAT(self.calls.inlets, ElementsAre(0, 0, 1));
    EXPECT_THAT(self.calls.on_main, testing::Each(true));
}

TEST_F(ThreadedMessage, OfAStateEndsAtTheNewestCallWhileTheMainThreadTakesEarlierOnes) {
    standin::Box box = make<listener<>>();
    auto& self = inside<listener<>>(box);
    constexpr long last = 2000;
    std::atomic<bool> sent = false;
    host.postToScheduler([&] {
        for (long i = 1; i <= last; ++i) self.state(atom(i));
        sent = true;
    });
    // Ends once the scheduler is done and 2000 has arrived, which also keeps the captured locals
    // alive for as long as the posted work uses them.
    host.runUntil(
        [&] { return sent && !self.calls.lists.empty() && self.calls.lists.back() == atoms{last}; });

    std::vector<long> taken;
    for (const atoms& list : self.calls.lists) taken.push_back(list[0].as_integer());
    // Looks for neighbours that do not rise, so it catches a call taken twice as well as one out
    // of order: 5, 9, 2000 passes and 9, 9 fails. Gaps are allowed, since newer calls replace
    // waiting ones.
    EXPECT_TRUE(std::ranges::adjacent_find(taken, std::greater_equal()) == taken.end()) << "not in order";
}

TEST_F(Message, RunsOnAnyThreadWhenItOrItsClassSaysSo) {
    listener<> plain;
    listener<threadsafe::any_thread> safe;
    host.onAudio([&] {
        // Here the message itself allows any thread; in the next line its class does, although
        // careful is declared without a rule.
        EXPECT_THAT(plain.try_call("anywhere"), ElementsAre(42));
        EXPECT_THAT(safe.try_call("careful"), ElementsAre(42));
        EXPECT_THAT(safe.try_call("unknown"), IsEmpty());
    });
}

TEST_F(Message, AWaitingCallKeepsItsDictionaryUntilItRunsOrItsBoxGoes) {
    const standin::Dictionary sent(velm::dictionary_new());
    standin::registerDictionary("sent", sent.get());
    {
        standin::Box box = make<listener<>>();
        host.onScheduler([&] { box.send("dictionary", {"sent"}); });
        EXPECT_EQ(standin::sharesOf(sent.get()), 2);
        host.runPending();
        EXPECT_THAT(inside<listener<>>(box).calls.lists, ElementsAre(atoms{sent.get()}));
        EXPECT_EQ(standin::sharesOf(sent.get()), 1);
        // This call still waits when the box is destroyed at the end of the scope, and its share
        // of the dictionary has to be given back all the same.
        host.onScheduler([&] { box.send("dictionary", {"sent"}); });
    }
    host.runPending();
    EXPECT_EQ(standin::sharesOf(sent.get()), 1);
}

/// The host reports a call that reaches a freed box; AddressSanitizer one that reaches a freed loose object.
TEST_F(Message, AWaitingCallDoesNotReachAnObjectThatHasGone) {
    std::optional<standin::Box> box = make<listener<>>();
    auto loose = std::make_unique<listener<>>();
    host.onScheduler([&] {
        box->send("careful", {1});
        loose->careful(atom(1));
    });
    box.reset();
    loose.reset();
    host.runPending();
}

TEST_F(Message, LooksUpItsInletOnlyInABoxAndWhenNoneIsGiven) {
    standin::Box box = make<listener<>>();
    auto& self = inside<listener<>>(box);
    box.send("anywhere", {}, 1);
    // The given 7 is passed on as it is, although listener has two inlets.
    self.anywhere(atoms{}, 7);
    self.anywhere(atom(1));
    EXPECT_THAT(self.calls.inlets, ElementsAre(1, 7, no_inlet));

    listener<> loose;
    loose.try_call("anywhere");
    EXPECT_THAT(loose.calls.inlets, ElementsAre(no_inlet));
}

struct touchable : object<touchable> {
    // The spaces around the tag do not matter: mousedown below still becomes mt_mousedown.
    static constexpr std::array<std::string_view, 2> class_tags{"audio", " multitouch "};
};

TEST_F(Message, TakesTheHostsNameAndTypeAndThePlaceOfAnEarlierNamesake) {
    const std::tuple<const char*, const char*, message_type> cases[] = {
        {"integer", "int", velm::takes_integer},
        {"int", "int", velm::takes_list},
        {"number", "float", velm::takes_float},
        {"setup", "setup", velm::takes_direct_call},
        {"mousedown", "mt_mousedown", velm::takes_direct_call},
        {"mousewheel", "mousewheel", velm::takes_direct_call},
    };
    touchable owner;
    for (const auto& [declared, name, type] : cases) {
        const direct_message earlier(owner, name, {});
        // Takes the same host name a second time, and find_message must then give this one. In the
        // first round integer becomes int with takes_integer, whereas in the second int itself
        // takes a list.
        const direct_message later(owner, declared, {});
        EXPECT_EQ(owner.find_message(name), &later) << declared;
        EXPECT_EQ(later.type(), type) << declared;
    }
}

}  // namespace
}  // namespace lumo::quon
