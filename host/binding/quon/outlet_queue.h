#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "quon/thread_trigger.h"
#include "quon/waiting_list.h"

namespace lumo::quon {

/// Keeps the sends that failed an outlet's check, in order, for a thread that passes it.
class outlet_queue {
public:
    outlet_queue(thread_check check, std::function<void(const atoms&)> send);

    /// [any] Locks and allocates.
    void push(const atoms& list);

private:
    void callback();

    std::function<void(const atoms&)> send_;
    std::mutex mutex_;
    std::vector<waiting_list> waiting_;
    thread_trigger trigger_;  ///< Last, so that it stops before the rest goes.
};

}  // namespace lumo::quon
