#pragma once

#include <utility>

#include "quon/host_handle.h"
#include "quon/object_base.h"

namespace lumo::quon {

/// Where a timer's function runs.
enum class timer_options {
    on_scheduler = 0,
    on_main = 1,  ///< Ticks that come before the main thread has run make one call.
};

/// A host clock that runs a function once for each arming, with an empty list and `no_inlet`.
///
/// Destroying it waits for a tick that runs on another thread. So declare it after whatever its function
/// uses, and never destroy it while holding a lock that the function takes.
class timer_base {
public:
    /// [main]
    timer_base(object_base& owner, timer_options options, handler function);
    timer_base(const timer_base&) = delete;
    timer_base& operator=(const timer_base&) = delete;

    /// [any] Arms the timer in place of any earlier arming, without locking or allocating.
    void delay(double milliseconds) { velm::clock_fdelay(clock_.get(), milliseconds); }

    /// [any] Disarms the clock. A tick that has begun, or that waits for the main thread, still runs.
    void stop() { velm::clock_unset(clock_.get()); }

private:
    /// An instance of the host class "quon_timer_impl", through which the clock finds its scheduler.
    struct host_record {
        velm::object header;
        timer_base* timer;
    };

    static velm::velmclass* host_class();
    static velm::callback timer_tick_callback;  ///< [scheduler]
    static velm::callback timer_qfn_callback;   ///< [main]

    // Each is used by those below it, and so outlives them.
    handler function_;
    object_handle<host_record> record_;
    qelem_handle qelem_;
    object_handle<velm::clock> clock_;
};

template <timer_options options = timer_options::on_scheduler>
class timer : public timer_base {
public:
    timer(object_base& owner, handler function) : timer_base(owner, options, std::move(function)) {}
};

}  // namespace lumo::quon
