#pragma once

#include <functional>
#include <utility>

#include "quon/host_handle.h"

namespace lumo::quon {

/// The threads from which an outlet may send.
enum class thread_check { main = 0, scheduler = 1, main_or_scheduler = 2, unchecked = 3 };

/// [any] Whether the calling thread passes the check.
template <thread_check check>
bool outlet_call_is_safe() {
    switch (check) {
        case thread_check::main: return velm::systhread_ismainthread();
        case thread_check::scheduler: return velm::systhread_istimerthread();
        case thread_check::main_or_scheduler:
            return velm::systhread_ismainthread() || velm::systhread_istimerthread();
        case thread_check::unchecked: break;
    }
    return true;
}

/// Runs a function soon on a thread that passes a check, once however often it was asked to.
class thread_trigger {
public:
    thread_trigger(thread_check check, std::function<void()> function) : function_(std::move(function)) {
        if (check == thread_check::scheduler) {
            clock_.reset(velm::clock_new(this, thread_trigger_callback));
        } else {
            qelem_.reset(velm::qelem_new(this, thread_trigger_callback));
        }
    }
    thread_trigger(const thread_trigger&) = delete;
    thread_trigger& operator=(const thread_trigger&) = delete;

    /// [any]
    void set() { clock_ ? velm::clock_fdelay(clock_.get(), 0) : velm::qelem_set(qelem_.get()); }

private:
    static void thread_trigger_callback(void* trigger) { static_cast<thread_trigger*>(trigger)->function_(); }

    std::function<void()> function_;
    object_handle<velm::clock> clock_;
    qelem_handle qelem_;
};

}  // namespace lumo::quon
