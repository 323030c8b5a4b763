#pragma once

#include <mutex>
#include <utility>

namespace lumo::quon {

/// [any] Stands in for `std::atomic` where the value is a list.
template <class T>
class locked_value {
public:
    explicit locked_value(T value) : value_(std::move(value)) {}

    T load() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }
    void store(T value) {
        const std::lock_guard lock(mutex_);
        std::swap(value_, value);
    }

private:
    mutable std::mutex mutex_;
    T value_;
};

}  // namespace lumo::quon
