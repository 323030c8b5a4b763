#pragma once

#include <string>
#include <utility>

#include "quon/object_base.h"

namespace lumo::quon {

/// What inlets and outlets have in common. A port's number is its place in the order of construction.
class port {
public:
    port(const port&) = delete;
    port& operator=(const port&) = delete;
    virtual ~port() = default;

    /// What the host shows for the port.
    const std::string& description() const { return description_; }
    /// "signal", or empty for messages.
    const std::string& type() const { return type_; }

protected:
    port(object_base& owner, std::string text, std::string type)
        : owner_(owner), description_(std::move(text)), type_(std::move(type)) {}

    object_base& owner() const { return owner_; }

private:
    object_base& owner_;
    std::string description_;
    std::string type_;
};

}  // namespace lumo::quon
