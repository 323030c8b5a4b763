#pragma once

#include "velm_api.h"

namespace lumo::quon {

/// A length of time, kept either by a host time object or as a plain number.
class time_value {
public:
    explicit time_value(double milliseconds) : milliseconds_(milliseconds) {}
    /// The time object stays the caller's.
    explicit time_value(const velm::object* host_time) : host_time_(host_time) {}

    double milliseconds() const { return host_time_ ? velm::time_getms(host_time_) : milliseconds_; }

private:
    const velm::object* host_time_ = nullptr;
    double milliseconds_ = 0;
};

}  // namespace lumo::quon
