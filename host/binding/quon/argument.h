#pragma once

#include <functional>
#include <string>
#include <utility>

#include "quon/object_base.h"

namespace lumo::quon {

/// One creation argument of a box. The class's constructor hands its list to
/// `object_base::process_arguments`, which serves the arguments in the order of their declaration.
class argument {
public:
    /// What the reference page shows.
    struct details {
        symbol name;
        quon::description description = {};
        std::string type = {};
        bool required = false;
    };

    argument(object_base& owner, details shown, std::function<void(const atom&)> function = {})
        : details_(std::move(shown)), function_(std::move(function)) {
        owner.enter(*this);
    }
    argument(const argument&) = delete;
    argument& operator=(const argument&) = delete;

    const details& shown() const { return details_; }

    void take(const atom& value) const {
        if (function_) function_(value);
    }

private:
    details details_;
    std::function<void(const atom&)> function_;
};

}  // namespace lumo::quon
