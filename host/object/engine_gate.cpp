/*
 * Repeats tryEnter, either yielding until it succeeds or spinning until a deadline.
 */
#include "engine_gate.h"

EngineGate::Pass EngineGate::enter() {
    for (;;) {
        if (Pass pass = tryEnter()) return pass;
        std::this_thread::yield();
    }
}

EngineGate::Pass EngineGate::spinUntil(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Read before the try, so that one attempt always follows the deadline.
        const bool lastTry = std::chrono::steady_clock::now() >= deadline;
        if (Pass pass = tryEnter(); pass || lastTry) return pass;
    }
}
