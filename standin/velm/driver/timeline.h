#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "kernel/roles.h"
#include "kernel/task_queue.h"

namespace standin {

/// Moves the host's time and gives each role its turns: on the caller's thread, or on threads of its own.
/// It is the audio role that moves time, so that in both cases a block begins where the last one ended.
/// Everything is [main] unless marked.
class Timeline {
public:
    /// Starts at time 0.
    explicit Timeline(bool threaded);
    /// Drops the calls that have no owner.
    ~Timeline();

    /// Stepped: plays a block and runs what falls due. A length of 0 leaves the choice to the settings.
    void playBlock(long frames);

    /// Lets time pass, though not beyond `limit` when stepped with audio off, and runs what falls due.
    void step(double limit);

    void runPending();

    /// Returns when the function has run in the role, and passes on what it throws.
    void runAs(Role role, const std::function<void()>& function);

    /// [any]
    void post(Role role, std::function<void()> function);
    long blocksPlayed() const { return blocksPlayed_.load(std::memory_order_relaxed); }

    bool isThreaded() const { return threaded_; }

private:
    class Jobs;

    double playAndMoveTime(long frames);
    bool serveScheduler();
    void runSchedulerThread();
    void runAudioThread();

    const bool threaded_;
    TaskQueue& mainTasks_;
    TaskQueue& schedulerTasks_;
    TaskQueue audioTasks_;
    std::unique_ptr<Jobs> schedulerJobs_;
    std::unique_ptr<Jobs> audioJobs_;
    std::atomic<long> blocksPlayed_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread schedulerThread_;
    std::thread audioThread_;
};

}  // namespace standin
