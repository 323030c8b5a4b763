#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

/// Lets one thread at a time into a box's engine.
///
/// Audio blocks, idle blocks, preparation, trigger runs and direct preset reads all need the engine to
/// themselves. A mutex would put the audio thread at the mercy of the others; here each caller chooses how
/// long it can afford to wait. The gate is not recursive: the thread that is inside finds it shut too.
class EngineGate {
    struct Leave {
        void operator()(EngineGate* gate) const { gate->mVisitor.store({}, std::memory_order_release); }
    };

public:
    /// The right to use the engine, for as long as it is held. Null when the gate stayed shut.
    using Pass = std::unique_ptr<EngineGate, Leave>;

    /// [any] Never waits.
    [[nodiscard]] Pass tryEnter() {
        std::thread::id nobody;
        const bool entered = mVisitor.compare_exchange_strong(
            nobody, std::this_thread::get_id(), std::memory_order_acquire, std::memory_order_relaxed);
        return Pass(entered ? this : nullptr);
    }

    /// [audio] Spins for at most `patience`, without giving up the processor.
    [[nodiscard]] Pass tryEnterFor(std::chrono::microseconds patience) {
        if (Pass pass = tryEnter()) return pass;
        return spinUntil(std::chrono::steady_clock::now() + patience);
    }

    /// [main] [scheduler] Waits for the visitor to leave.
    [[nodiscard]] Pass enter();

    /// [any] True in the calls that the engine makes back to the host.
    bool isCallerInside() const {
        return mVisitor.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

private:
    Pass spinUntil(std::chrono::steady_clock::time_point deadline);

    std::atomic<std::thread::id> mVisitor{};

    static_assert(std::atomic<std::thread::id>::is_always_lock_free);
};
