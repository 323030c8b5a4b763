#pragma once

#include <utility>

#include "quon/host_handle.h"
#include "quon/object_base.h"

namespace lumo::quon {

/// Runs a function on the main thread, with an empty list and `no_inlet`: once, however often it was set
/// before it ran. Destroying it cancels a run that is still to come.
class queue {
public:
    /// [main]
    queue(object_base& /*owner*/, handler function)
        : function_(std::move(function)), qelem_(velm::qelem_new(this, queue_qfn_callback)) {}
    queue(const queue&) = delete;
    queue& operator=(const queue&) = delete;

    /// [any] Neither locks nor allocates.
    void set() { velm::qelem_set(qelem_.get()); }

private:
    static void queue_qfn_callback(void* self) { static_cast<queue*>(self)->function_({}, no_inlet); }

    handler function_;
    qelem_handle qelem_;
};

}  // namespace lumo::quon
