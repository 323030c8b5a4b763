#include "quon/outlet_queue.h"

#include <utility>

namespace lumo::quon {

outlet_queue::outlet_queue(thread_check check, std::function<void(const atoms&)> send)
    : send_(std::move(send)), trigger_(check, [this] { callback(); }) {}

void outlet_queue::push(const atoms& list) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(waiting_list::keeping_dictionaries(list));
    }
    trigger_.set();
}

void outlet_queue::callback() {
    // Sent outside the lock: what is patched to the outlet may send through it again.
    std::vector<waiting_list> due;
    {
        const std::lock_guard lock(mutex_);
        due.swap(waiting_);
    }
    for (const waiting_list& waiting : due) send_(waiting.list);
}

}  // namespace lumo::quon
