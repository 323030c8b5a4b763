/*
 * Checks that timers and queues call their handlers on the right thread, once for repeated arming,
 * and end with their box. The `ticker` tests move the host's time by hand and read what the
 * recorder noted. The `restless` test uses the threaded fixture to destroy boxes while they tick.
 */
#include "binding_fixture.h"

namespace lumo::quon {
namespace {

using Timer = BindingTest;
using ThreadedTimer = ThreadedBindingTest;

struct ticker : object<ticker> {
    // Declared first, because the members below take their handlers from it as they are built.
    recorder calls;
    timer<> direct{*this, calls.answering()};
    timer<timer_options::on_main> deferring{*this, calls.answering()};
    queue later{*this, calls.answering()};
};

TEST_F(Timer, FiresOnceForItsLatestArmingOnItsOwnThread) {
    const standin::Box box = make<ticker>();
    ticker& self = inside<ticker>(box);
    self.direct.delay(5);
    // Replaces the arming for 5 ms, so nothing has fired at 9 ms. By 109 ms `direct` has fired at
    // 10, off the main thread, and `deferring` at 20, on it.
    self.direct.delay(10);
    self.deferring.delay(20);
    host.advance(9);
    EXPECT_THAT(self.calls.on_main, IsEmpty());
    host.advance(100);
    EXPECT_THAT(self.calls.on_main, ElementsAre(false, true));
    EXPECT_THAT(self.calls.inlets, ElementsAre(no_inlet, no_inlet));

    self.direct.delay(1);
    self.direct.stop();
    host.advance(100);
    EXPECT_EQ(self.calls.lists.size(), 2);
}

TEST_F(Timer, AQueueSetFromTwoThreadsRunsOnceOnTheMainThread) {
    ticker self;
    host.onScheduler([&] { self.later.set(); });
    // Both calls come before the main thread has its turn, so they merge into one run.
    host.onAudio([&] { self.later.set(); });
    host.runPending();
    EXPECT_THAT(self.calls.on_main, ElementsAre(true));
}

struct restless : object<restless> {
    // Members are destroyed in reverse order, so both timers go before the data that a tick writes
    // to.
    std::vector<int> ticks;
    std::atomic<bool> has_ticked{false};
    timer<timer_options::on_main> deferring{*this, [](const atoms&, int) { return atoms{}; }};
    timer<> again{*this, [this](const atoms&, int) {
                      has_ticked = true;
                      ticks.push_back(0);
                      deferring.delay(0);
                      again.delay(0.01);
                      return atoms{};
                  }};
};

// It is the sanitizers that would see a tick reach a timer or a box that has gone.
TEST_F(ThreadedTimer, GoesSafelyWhileItKeepsArmingItself) {
    for (int i = 0; i < 100; ++i) {
        const standin::Box box = make<restless>();
        restless& self = inside<restless>(box);
        self.again.delay(0);
        // Waiting for the first tick makes sure that the box is destroyed while `again` is
        // rearming itself.
        host.runUntil([&] { return self.has_ticked.load(); });
    }
}

}  // namespace
}  // namespace lumo::quon
