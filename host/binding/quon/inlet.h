#pragma once

#include <string>
#include <utility>

#include "quon/placeholder.h"
#include "quon/port.h"

namespace lumo::quon {

class inlet_base : public port {
public:
    virtual bool has_attribute_mapping() const = 0;
    /// The attribute for which the inlet stands, or null.
    virtual attribute_base* attribute() const = 0;

    /// [main] Makes the host's inlet of that number, which the box owns.
    void create_proxy(long number) { velm::proxy_new(owner().host_object(), number, nullptr); }

protected:
    inlet_base(object_base& owner, std::string text, std::string type)
        : port(owner, std::move(text), std::move(type)) {
        owner.enter(*this);
    }
};

/// An inlet of a box. What arrives goes to the class's messages, which are told the inlet's number.
template <placeholder = placeholder::none>
class inlet : public inlet_base {
public:
    inlet(object_base& owner, std::string text, std::string type = {}, attribute_base* mapped = nullptr)
        : inlet_base(owner, std::move(text), std::move(type)), mapped_(mapped) {}

    bool has_attribute_mapping() const override { return mapped_ != nullptr; }
    attribute_base* attribute() const override { return mapped_; }

private:
    attribute_base* mapped_;
};

}  // namespace lumo::quon
