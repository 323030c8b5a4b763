#include "driver/timeline.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <utility>

#include "kernel/objects.h"
#include "kernel/scheduling.h"
#include "kernel/signal_chain.h"
#include "kernel/transport.h"

namespace standin {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

/// Threads look for work at this interval; nobody wakes them, so that arming needs no system call.
constexpr Milliseconds kPollInterval{0.2};
/// How far the audio thread moves time in one go while audio is off.
constexpr Milliseconds kIdleStep{1};
/// Long blocks are played faster than real time, so that nobody has to wait seconds for the next.
constexpr Milliseconds kLongestPause{5};
/// Work that keeps arming itself without a delay must not hold up time for good.
constexpr int kMaxRoundsAtOneTime = 100;

void moveTimeTo(double time) {
    advanceTransport(time - currentTime());
    setCurrentTime(time);
}

}  // namespace

/// Functions that wait for one role, in order.
class Timeline::Jobs {
public:
    explicit Jobs(TaskQueue& queue)
        : task_(
              queue, [](void* jobs) { static_cast<Jobs*>(jobs)->run(); }, this) {}

    void post(std::function<void()> job) {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(job));
        task_.arm(currentTime());
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        const auto jobs = std::exchange(waiting_, {});
        lock.unlock();
        for (const auto& job : jobs) job();
    }

    std::mutex mutex_;
    std::vector<std::function<void()>> waiting_;
    TaskQueue::Task task_;
};

Timeline::Timeline(bool threaded)
    : threaded_(threaded),
      mainTasks_(mainTasks()),
      schedulerTasks_(schedulerTasks()),
      schedulerJobs_(std::make_unique<Jobs>(schedulerTasks_)),
      audioJobs_(std::make_unique<Jobs>(audioTasks_)) {
    setCurrentTime(0);
    setThreadsAreReal(threaded);
    if (!threaded) return;
    schedulerThread_ = std::thread(&Timeline::runSchedulerThread, this);
    audioThread_ = std::thread(&Timeline::runAudioThread, this);
}

Timeline::~Timeline() {
    stopping_ = true;
    if (threaded_) {
        schedulerThread_.join();
        audioThread_.join();
    }
    setThreadsAreReal(false);
    mainTasks_.dropCalls();
    schedulerTasks_.dropCalls();
    releaseAllFreedObjects();
}

void Timeline::playBlock(long frames) {
    {
        const ScopedRole role(Role::Audio);
        playAndMoveTime(frames);
    }
    runPending();
}

void Timeline::step(double limit) {
    runPending();
    if (threaded_) {
        std::this_thread::sleep_for(kPollInterval);
    } else if (chain::isOn()) {
        playBlock(0);
    } else {
        const double next = schedulerTasks_.nextDue();
        moveTimeTo(next > currentTime() ? std::min(next, limit) : limit);
        runPending();
    }
}

void Timeline::runPending() {
    for (int round = 0; round < kMaxRoundsAtOneTime; ++round) {
        const bool schedulerRan = !threaded_ && serveScheduler();
        const bool mainRan = mainTasks_.serve(currentTime());
        // With real threads more may keep coming, so one round is all that can be promised.
        if (threaded_ || (!schedulerRan && !mainRan)) return;
    }
}

void Timeline::runAs(Role role, const std::function<void()>& function) {
    if (!threaded_) {
        const ScopedRole scoped(role);
        function();
        return;
    }
    const auto job = std::make_shared<std::packaged_task<void()>>(std::cref(function));
    std::future<void> done = job->get_future();
    post(role, [job] { (*job)(); });
    done.get();
}

void Timeline::post(Role role, std::function<void()> function) {
    (role == Role::Audio ? audioJobs_ : schedulerJobs_)->post(std::move(function));
}

double Timeline::playAndMoveTime(long frames) {
    const double length = chain::play(frames);
    if (length > 0) {
        moveTimeTo(currentTime() + length);
        blocksPlayed_.store(blocksPlayed() + 1, std::memory_order_relaxed);
    }
    return length;
}

bool Timeline::serveScheduler() {
    const double now = currentTime();
    if (!schedulerTasks_.mayHaveWork(now)) return false;
    const ScopedRole role(Role::Scheduler);
    return schedulerTasks_.serve(now);
}

void Timeline::runSchedulerThread() {
    while (!stopping_) {
        if (!serveScheduler()) std::this_thread::sleep_for(kPollInterval);
    }
}

void Timeline::runAudioThread() {
    const ScopedRole role(Role::Audio);
    using Clock = std::chrono::steady_clock;
    std::chrono::time_point<Clock, Milliseconds> next = Clock::now();
    while (!stopping_) {
        audioTasks_.serve(currentTime());
        Milliseconds length{playAndMoveTime(0)};
        if (length.count() == 0) {
            length = kIdleStep;
            moveTimeTo(currentTime() + length.count());
        }
        // A thread that has fallen behind makes up for no more than one pause.
        next = std::max<decltype(next)>(next, Clock::now() - kLongestPause) + std::min(length, kLongestPause);
        std::this_thread::sleep_until(next);
    }
}

}  // namespace standin
