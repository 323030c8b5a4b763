#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/values.h"

namespace standin {

constexpr double kNever = std::numeric_limits<double>::infinity();

/// When something is to run; things due at one time run in the order in which they were armed.
struct Appointment {
    std::atomic<double> due = kNever;
    std::atomic<std::uint64_t> order = 0;
};

/// The work that waits for one role. Handing work in takes only atomic operations, so that the audio thread
/// may do it; the lock is for the serving thread and for those that withdraw work.
class TaskQueue {
public:
    /// A function that runs once for each arming.
    class Task : public Appointment {
    public:
        /// [any]
        Task(TaskQueue& queue, velm::callback* function, void* argument);
        /// [any] Waits for a run on another thread.
        ~Task();

        /// [real-time]
        void arm(double time);
        void disarm() { due = kNever; }

    private:
        friend TaskQueue;
        TaskQueue& queue_;
        velm::callback* function_;
        void* argument_;
    };

    /// [real-time] Posts a call that runs once. It allocates only when the pool or its atoms run out.
    void post(double time, void* owner, velm::deferred_call* function, velm::symbol* selector, short count,
              const velm::atom* atoms);

    /// [any] Whether a waiting call has this owner, or an armed task this argument.
    bool refersTo(const void* block);

    /// [any] Returns when what runs now on another thread has ended.
    void awaitRunEnd();

    /// [main] When the host ends. A call that waits for a freed object is reported, as it would have
    /// reached it.
    void dropCalls();

    /// The serving thread asks this first; it is cheap enough for every block.
    bool mayHaveWork(double now) const { return changed_ || now >= nextDue_; }

    /// Runs what is due and was armed before this call, outside the lock. False when nothing ran.
    bool serve(double now);

    /// The earliest time of what the last `serve` left waiting.
    double nextDue() const { return nextDue_; }

private:
    struct Call : Appointment {
        void* owner = nullptr;
        velm::deferred_call* function = nullptr;
        velm::symbol* selector = nullptr;
        short count = 0;
        std::array<velm::atom, 4> fewAtoms{};
        std::vector<velm::atom> manyAtoms;
        Call* next = nullptr;
        std::atomic<bool> taken = false;
        bool pooled = true;
    };

    /// What the serving thread runs at the moment: a task, or a call of this owner.
    struct Run {
        const void* subject = nullptr;
        std::thread::id thread;
    };

    using Lock = std::unique_lock<std::mutex>;

    Call* takeCall();
    static void release(Call* call);
    void collectPostedCalls();
    bool runNext(double now, std::uint64_t lastOrder);
    static bool reachesFreedObject(const void* block, const char* what);
    template <class Function>
    void runUnlocked(Lock& lock, const void* subject, const Function& function);
    void awaitRunOf(Lock& lock, const void* subject);

    std::atomic<bool> changed_ = false;
    std::atomic<std::uint64_t> lastOrder_ = 0;
    std::atomic<Call*> posted_ = nullptr;
    std::atomic<size_t> poolCursor_ = 0;
    double nextDue_ = kNever;

    std::mutex mutex_;
    std::condition_variable runEnded_;
    std::vector<Task*> tasks_;
    std::vector<Call*> calls_;
    Run run_;
    std::uint64_t runsEnded_ = 0;

    std::array<Call, 1024> pool_;
};

}  // namespace standin
