/*
 * Runs clocks, queue elements and one-off calls in order of due time, then of request. Posting and
 * arming take no lock: calls go onto an atomic list, and tasks only change atomic fields. The
 * serving thread gathers the posted calls under the lock, picks what is first and runs it with the
 * lock released, so callbacks can use the queue. Run bookkeeping lets other threads wait until a
 * callback has ended before they free what it uses.
 */
#include "kernel/task_queue.h"

#include <algorithm>
#include <utility>

#include "kernel/faults.h"
#include "kernel/objects.h"

namespace standin {
namespace {

/// An appointment as it stood at one moment, ordered by its turn.
using Turn = std::pair<double, std::uint64_t>;

/// Finds what runs first among the appointments that it is shown.
struct Search {
    double now;
    std::uint64_t lastOrder;
    // Kept between searches, so a second list yields something only if it beats the best of the
    // first.
    Turn first = {kNever, 0};
    double nextDue = kNever;

    /// Null unless one of these comes before everything shown so far.
    template <class Entry>
    Entry* among(const std::vector<Entry*>& entries) {
        Entry* found = nullptr;
        for (Entry* entry : entries) {
            const Turn turn = {entry->due.load(), entry->order.load()};
            // Comes before the filter, so that entries not yet due count towards the next due
            // time.
            nextDue = std::min(nextDue, turn.first);
            // Skips what is not yet due and what was asked for after the pass began. Due times 5
            // and 3 at now 10 give 3; with equal times, the lower order wins.
            if (turn.first > now || turn.second > lastOrder || turn >= first) continue;
            first = turn;
            found = entry;
        }
        return found;
    }
};

}  // namespace

TaskQueue::Task::Task(TaskQueue& queue, velm::callback* function, void* argument)
    : queue_(queue), function_(function), argument_(argument) {
    const Lock lock(queue_.mutex_);
    queue_.tasks_.push_back(this);
}

TaskQueue::Task::~Task() {
    Lock lock(queue_.mutex_);
    // Taken off the list before the wait, so that no new run of it can start meanwhile.
    std::erase(queue_.tasks_, this);
    queue_.awaitRunOf(lock, this);
}

void TaskQueue::Task::arm(double time) {
    // The order is stored before the due time and read after it, so a search that sees the new
    // time never pairs it with the old order.
    order = ++queue_.lastOrder_;
    due = time;
    queue_.changed_ = true;
}

void TaskQueue::post(double time, void* owner, velm::deferred_call* function, velm::symbol* selector,
                     short count, const velm::atom* atoms) {
    Call* call = takeCall();
    call->due = time;
    call->order = ++lastOrder_;
    call->owner = owner;
    call->function = function;
    call->selector = selector;
    call->count = std::max<short>(count, 0);
    // Few atoms fit in the call itself and need no allocation. Either way they are copied, so the
    // caller's array may go after this returns.
    if (call->count > std::ssize(call->fewAtoms)) {
        call->manyAtoms.assign(atoms, atoms + count);
    } else {
        std::copy_n(atoms, call->count, call->fewAtoms.begin());
    }
    // Pushed at the head, so the list runs backwards; the order number decides the turn, not the
    // place in the list.
    call->next = posted_;
    while (!posted_.compare_exchange_weak(call->next, call)) {
    }
    changed_ = true;
}

// Counts only what still waits: a run in progress has already left the calls or given up its due
// time.
bool TaskQueue::refersTo(const void* block) {
    const Lock lock(mutex_);
    collectPostedCalls();
    return std::any_of(calls_.begin(), calls_.end(),
                       [block](const Call* call) { return call->owner == block; }) ||
           std::any_of(tasks_.begin(), tasks_.end(),
                       [block](const Task* task) { return task->argument_ == block && task->due != kNever; });
}

void TaskQueue::awaitRunEnd() {
    Lock lock(mutex_);
    if (!run_.subject || run_.thread == std::this_thread::get_id()) return;
    const std::uint64_t ended = runsEnded_;
    // Compares a count and not the current run, since the next run may have begun before this
    // thread wakes.
    runEnded_.wait(lock, [&] { return runsEnded_ != ended; });
}

// Frees waiting calls without running them, and reports those whose owner is already freed. Clocks
// and queue elements stay.
void TaskQueue::dropCalls() {
    const Lock lock(mutex_);
    collectPostedCalls();
    for (Call* call : std::exchange(calls_, {})) {
        reachesFreedObject(call->owner, "A call that waits");
        release(call);
    }
}

bool TaskQueue::serve(double now) {
    if (!mayHaveWork(now)) return false;
    // Cleared before the search, so that work added during the pass sets it again and is not
    // missed.
    changed_ = false;
    // Fixes the end of the pass: a callback that arms its own clock again gets a higher order and
    // waits for the next pass, so this loop ends.
    const std::uint64_t lastOrder = lastOrder_;
    bool ran = false;
    while (runNext(now, lastOrder)) ran = true;
    return ran;
}

TaskQueue::Call* TaskQueue::takeCall() {
    // One round through the pool; when all calls in it are taken, a new one comes from the heap,
    // which release deletes.
    for (size_t tries = 0; tries < pool_.size(); ++tries) {
        Call& call = pool_[poolCursor_++ % pool_.size()];
        if (!call.taken.exchange(true)) return &call;
    }
    auto* call = new Call;
    call->pooled = false;
    return call;
}

void TaskQueue::release(Call* call) {
    if (call->pooled) {
        // Emptied before the flag is given back, as another thread may take the call the moment it
        // is free.
        call->manyAtoms.clear();
        call->taken = false;
    } else {
        delete call;
    }
}

void TaskQueue::collectPostedCalls() {
    for (Call* call = posted_.exchange(nullptr); call; call = call->next) calls_.push_back(call);
}

bool TaskQueue::runNext(double now, std::uint64_t lastOrder) {
    Lock lock(mutex_);
    collectPostedCalls();
    Search search{now, lastOrder};
    Task* task = search.among(tasks_);
    // Searched after the tasks, so a call is found only when its turn comes before the best
    // task's.
    Call* call = search.among(calls_);
    nextDue_ = search.nextDue;

    if (call) {
        std::erase(calls_, call);
        // Holds the call until its function has returned, because the atoms passed to it live
        // inside.
        const std::unique_ptr<Call, void (*)(Call*)> held(call, release);
        if (reachesFreedObject(call->owner, "A deferred or scheduled call")) return true;
        const velm::atom* atoms = call->manyAtoms.empty() ? call->fewAtoms.data() : call->manyAtoms.data();
        runUnlocked(lock, call->owner,
                    [&] { call->function(call->owner, call->selector, call->count, atoms); });
    } else if (task && task->due.compare_exchange_strong(search.first.first, kNever)) {
        if (reachesFreedObject(task->argument_, "A clock or queue element")) return true;
        runUnlocked(lock, task,
                    [function = task->function_, argument = task->argument_] { function(argument); });
    }
    return call != nullptr || task != nullptr;
}

bool TaskQueue::reachesFreedObject(const void* block, const char* what) {
    velm::symbol* className = block ? freedClassName(block) : nullptr;
    if (className) reportHostFault(std::string(what) + " reached a freed \"" + className->name + "\" object");
    return className != nullptr;
}

template <class Function>
void TaskQueue::runUnlocked(Lock& lock, const void* subject, const Function& function) {
    struct Running {
        TaskQueue& queue;
        Lock& lock;
        // The run that this one interrupts, put back at the end so that a callback may itself
        // serve the queue.
        Run outer;

        ~Running() {
            lock.lock();
            queue.run_ = outer;
            ++queue.runsEnded_;
            queue.runEnded_.notify_all();
        }
    } const running{*this, lock, std::exchange(run_, {subject, std::this_thread::get_id()})};
    lock.unlock();
    function();
}

void TaskQueue::awaitRunOf(Lock& lock, const void* subject) {
    // A callback that frees its own clock is let through; waiting for itself, it would never end.
    runEnded_.wait(lock,
                   [&] { return run_.subject != subject || run_.thread == std::this_thread::get_id(); });
}

}  // namespace standin
