#pragma once

#include <atomic>

#include "velm_api.h"

namespace lumo::quon {

class object_base;

/// How every box's block begins, whatever its class. The host hands it out zeroed.
class box_header {
public:
    /// [any] The object in a block that the host passes to a method. Null before the object's construction
    /// and from the start of its destruction, when a late call must be ignored.
    static object_base* owner_in(void* block) {
        return std::atomic_ref(static_cast<box_header*>(block)->owner_).load();
    }

    /// [main]
    void set_owner(object_base* owner) { std::atomic_ref(owner_).store(owner); }

    velm::signal_object* signals() { return &signals_; }
    velm::object* host_object() { return &signals_.header; }

private:
    velm::signal_object signals_;
    object_base* owner_;
};

}  // namespace lumo::quon
