/*
 * Puts the kernel's clocks, queue elements and deferred calls onto two task queues, one for the
 * main thread and one for the scheduler. Clocks and scheduled calls are due by the host's time,
 * which is a number that the host sets and not a real clock. Main-thread work has no time and runs
 * in the order in which it was asked for.
 */
#include "kernel/scheduling.h"

#include <atomic>
#include <optional>

#include "kernel/lasting.h"
#include "kernel/objects.h"
#include "kernel/task_queue.h"

struct lumo::velm::clock : object {
    std::optional<standin::TaskQueue::Task> task;
};

struct lumo::velm::qelem : standin::TaskQueue::Task {
    using Task::Task;
};

namespace standin {
namespace {

struct Queues {
    TaskQueue main;
    TaskQueue scheduler;
};

struct Time : velm::object {
    double milliseconds;
};

constinit std::atomic<double> hostTime = 0;

/// The main thread keeps no time: all its work is due at once.
constexpr double kAtOnce = 0;

/// A time that has passed, or is no number, counts as now.
double notBeforeNow(double time) {
    const double now = currentTime();
    return time > now ? time : now;
}

}  // namespace

TaskQueue& mainTasks() {
    return lasting<Queues>().main;
}

TaskQueue& schedulerTasks() {
    return lasting<Queues>().scheduler;
}

double currentTime() {
    return hostTime.load(std::memory_order_relaxed);
}

void setCurrentTime(double milliseconds) {
    hostTime.store(milliseconds, std::memory_order_relaxed);
}

Owned<velm::object> makeTime(double milliseconds) {
    static velm::velmclass* const type = defineClass<Time>("time");
    return Owned<velm::object>(instantiate<Time>(type, milliseconds));
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

double gettime_forobject(void* /*owner*/) {
    return currentTime();
}

object* scheduler_fromobject(void* /*owner*/) {
    // One scheduler object serves all owners, made at the first call.
    static void* const scheduler = object_alloc(defineClass<object>("scheduler"));
    return static_cast<object*>(scheduler);
}

double time_getms(const object* time) {
    // An object of another class gives 0, which keeps the cast from reading a member that is not
    // there.
    return object_classname_compare(time, gensym("time")) ? static_cast<const Time*>(time)->milliseconds : 0;
}

clock* clock_new(void* argument, callback* function) {
    static velmclass* const type = defineClass<clock>("clock");
    auto* made = instantiate<clock>(type, std::nullopt);
    // The task is built in place after the object, because its constructor hands its own address
    // to the queue, so it must not move later.
    made->task.emplace(schedulerTasks(), function, argument);
    return made;
}

void clock_fdelay(clock* target, double milliseconds) {
    target->task->arm(notBeforeNow(currentTime() + milliseconds));
}

void clock_unset(clock* target) {
    target->task->disarm();
}

qelem* qelem_new(void* argument, callback* function) {
    return new qelem(mainTasks(), function, argument);
}

void qelem_set(qelem* target) {
    // Setting an element again before it has run only renews its turn, so it still runs once.
    target->arm(kAtOnce);
}

void qelem_free(qelem* target) {
    // The task's destructor waits for a run on another thread to end; from within its own callback
    // it returns at once.
    delete target;
}

void defer(void* owner, deferred_call* function, symbol* selector, short count, const atom* atoms) {
    mainTasks().post(kAtOnce, owner, function, selector, count, atoms);
}

void schedulef(void* owner, deferred_call* function, double time, symbol* selector, short count,
               const atom* atoms) {
    schedulerTasks().post(notBeforeNow(time), owner, function, selector, count, atoms);
}

}  // namespace lumo::velm
