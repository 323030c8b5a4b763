/*
 * Checks when, in what order and on which thread the host runs clocks, queue elements and deferred
 * calls, and what becomes of them once their object is freed. Callbacks record their runs, and the
 * tests move time by hand with advance or runPending before they compare the record. The tests of
 * freed objects collect the faults they provoke. The one on freeing while something runs uses a
 * threaded host and a handshake of flags to show that the reset waited.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <numeric>
#include <thread>

#include "host_faults.h"
#include "host_helpers.h"

namespace standin {
namespace {

using namespace velm;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Clocks, FireOnceInOrderAtTheirTimeOnTheScheduler) {
    Host host;
    std::vector<std::pair<char, double>> fired;
    const auto note = [&](char name) {
        // The name is copied because the parameter is gone once note returns, whereas fired
        // outlives the callbacks.
        return Callback{[&fired, name] {
            EXPECT_TRUE(systhread_istimerthread() && !systhread_ismainthread());
            fired.emplace_back(name, gettime_forobject(nullptr));
        }};
    };
    Callback a = note('a'), b = note('b'), c = note('c'), d = note('d');
    const auto moved = a.clock(), early = b.clock(), stopped = c.clock();
    auto freed = c.clock();

    clock_fdelay(moved.get(), 1);
    schedulef(nullptr, Callback::runDeferred, 7.5, d.selector(), 0, nullptr);
    // Arming again replaces the delay of 1, so 'a' fires once. It now queues behind 'd', which
    // asked for the same time 7.5 first.
    clock_fdelay(moved.get(), 7.5);
    // A negative delay counts as none: 'b' is expected at time 0, not at -3.
    clock_fdelay(early.get(), -3);
    clock_fdelay(stopped.get(), 2);
    clock_unset(stopped.get());
    clock_fdelay(freed.get(), 2);
    freed.reset();
    host.advance(20);

    EXPECT_THAT(fired, ElementsAre(std::pair('b', 0.0), std::pair('d', 7.5), std::pair('a', 7.5)));
    EXPECT_EQ(host.now(), 20);
}

TEST(Clocks, ThatRearmWithoutDelayDoNotHoldUpTime) {
    Host host;
    Callback callback;
    const auto restless = callback.clock();
    // Each run arms the clock again for the current time. A host that emptied all due clocks
    // before moving on would never reach 5.
    callback.function = [&] { clock_fdelay(restless.get(), 0); };
    callback.function();
    host.advance(5);
    EXPECT_EQ(host.now(), 5);
}

TEST(QueueElements, RunOnceOnTheMainThreadHoweverOftenSet) {
    for (const HostOptions& options : {HostOptions{}, kThreaded}) {
        Host host(options);
        int runs = 0;
        // A run on the wrong thread adds 0, so the final count of 1 checks the thread as well as
        // the number of runs.
        Callback callback{[&] { runs += static_cast<int>(systhread_ismainthread()); }};
        const QueueElement element = callback.queueElement();
        host.onScheduler([&] { qelem_set(element.get()); });
        host.onAudio([&] { qelem_set(element.get()); });
        EXPECT_EQ(runs, 0);
        host.advance(3);
        EXPECT_EQ(runs, 1);
    }
}

TEST(DeferredCalls, KeepTheirOrderAndAtomsBeyondThePool) {
    Host host;
    std::vector<long> received;
    // The vector travels disguised as the symbol argument, because a lambda that becomes a plain
    // function pointer can't capture it.
    deferred_call* receive = [](void*, symbol* list, short count, const atom* atoms) {
        reinterpret_cast<std::vector<long>*>(list)->push_back(atom_getlong(&atoms[count - 1]));
    };
    std::vector<long> sent(1500);
    std::iota(sent.begin(), sent.end(), 0);
    for (const long number : sent) {
        // Lengths vary from 1 to 7, with the number always last: 9 gets two fillers, so count is 3
        // and receive reads atoms[2]. The list dies at the end of each pass, so the waiting call
        // needs a copy of its own.
        Atoms atoms(number % 7);
        atoms.emplace_back(number);
        defer(nullptr, receive, reinterpret_cast<symbol*>(&received), static_cast<short>(atoms.size()),
              atoms.data());
    }
    host.runPending();
    EXPECT_EQ(received, sent);
}

TEST(WaitingCalls, ThatReachAFreedObjectAreFaultsAndDoNotRun) {
    Host host;
    int runs = 0;
    Callback callback{[&] { ++runs; }};
    const Box staying = makeGain(host);
    const auto clock = callback.clock();
    Owned<velm::clock> boxClock;
    // Has to be in place before the box is freed and until advance is done, or the provoked faults
    // would fail the test.
    test_support::ExpectedHostFaults expected;
    {
        const Box leaving = makeGain(host);
        for (void* owner : {staying.object(), leaving.object()}) {
            defer(owner, Callback::runDeferred, callback.selector(), 0, nullptr);
            schedulef(owner, Callback::runDeferred, 1, callback.selector(), 0, nullptr);
        }
        // A clock that is given the box, and outlives it.
        boxClock.reset(clock_new(leaving.object(), Callback::run));
        clock_fdelay(boxClock.get(), 1);
        clock_fdelay(clock.get(), 1);
    }
    host.advance(2);
    // Three run: the deferred and the scheduled call of staying, and the clock made from callback.
    // The three tied to leaving turn into the faults below.
    EXPECT_EQ(runs, 3);
    EXPECT_THAT(expected.faults(),
                ElementsAre(HasSubstr("deferred or scheduled call reached a freed \"gain~\""),
                            HasSubstr("deferred or scheduled call reached a freed \"gain~\""),
                            HasSubstr("clock or queue element reached a freed \"gain~\"")));
}

TEST(WaitingCalls, ThatOutliveTheHostAndWaitForAFreedObjectAreFaults) {
    // Stands outside the inner scope because no time passes there: the fault is found while the
    // box, and then the host, are destroyed.
    test_support::ExpectedHostFaults expected;
    {
        Host host;
        Callback callback;
        const Box leaving = makeGain(host);
        schedulef(leaving.object(), Callback::runDeferred, 10, callback.selector(), 0, nullptr);
    }
    EXPECT_THAT(expected.faults(), ElementsAre(HasSubstr("call that waits reached a freed \"gain~\"")));
}

/// A callback that goes on for a good while after the main thread has seen it begin.
struct SlowCallback : Callback {
    // The lambda holds this, so the object must stay where it is. The atomic members already rule
    // out copying.
    SlowCallback() : Callback{[this] { run(); }} {}

    // Holds on until the other side has seen it begin, then yields 2000 times so that the reset
    // has every chance to overlap with it.
    void run() {
        begun = true;
        while (!seen) std::this_thread::yield();
        for (int turn = 0; turn < 2000; ++turn) std::this_thread::yield();
        ended = true;
    }

    template <class Holder>
    bool endsBeforeReset(Holder& holder) {
        while (!begun) std::this_thread::yield();
        // Must come before the reset: a reset that waits for run, while run waits for seen, would
        // never return.
        seen = true;
        holder.reset();
        return ended;
    }

    std::atomic<bool> begun = false, seen = false, ended = false;
};

TEST(Freeing, WaitsForWhatRunsOnAnotherThread) {
    SlowCallback tick, notification, block;
    const Client::Listener listen = [&](const std::string&) { notification.run(); };
    // Needs real threads, since on a single one run would spin with nobody left to set seen.
    // Declared after the callbacks so that it is destroyed before them.
    Host host(kThreaded);

    auto ticking = tick.clock();
    clock_fdelay(ticking.get(), 0);
    EXPECT_TRUE(tick.endsBeforeReset(ticking));

    auto client = Client::attachedTo(currentTransport(), listen);
    // This thread must not wait for the notification here, because the listener goes on only once
    // endsBeforeReset has set seen.
    host.postToScheduler([] { object_notify(currentTransport(), gensym("news"), nullptr); });
    EXPECT_TRUE(notification.endsBeforeReset(client));

    std::optional<Box> playing = makeGain(host, {}, {.before = [&](const Signals&) {
                                              if (!block.ended) block.run();
                                          }});
    host.startAudio();
    EXPECT_TRUE(block.endsBeforeReset(playing));
}

TEST(Mutex, IsRecursive) {
    velm::mutex* guard = systhread_mutex_new(0);
    systhread_mutex_lock(guard);
    // The same thread already holds the lock, so a plain mutex would hang here.
    systhread_mutex_lock(guard);
    systhread_mutex_unlock(guard);
    systhread_mutex_unlock(guard);
    systhread_mutex_free(guard);
}

}  // namespace
}  // namespace standin
