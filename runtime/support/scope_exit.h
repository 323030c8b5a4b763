#pragma once

#include <utility>

namespace KIVO {

/// Runs an action when its scope ends, by return or by exception. The action must not throw.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action_(); }

private:
    Action action_;
};

/// Gives a variable a value for the length of a scope, then puts the old one back.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable_(variable), previous_(std::exchange(variable, value)) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable_ = previous_; }

private:
    T& variable_;
    T previous_;
};

/// Runs `body`, then `finish` whether or not `body` threw. Unlike a `ScopeExit`, `finish` may throw.
template <typename Body, typename Finish>
void runAndFinish(Body body, Finish finish) {
    try {
        body();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

}  // namespace KIVO
