#pragma once

#include <vector>

#include "quon/atoms.h"
#include "quon/host_handle.h"

namespace lumo::quon {

/// A list on its way to another thread. Its sender may free a dictionary in it as soon as the call returns,
/// so it can take shares of its own.
struct waiting_list {
    atoms list;
    std::vector<object_handle<velm::dictionary>> shares;

    /// Every object atom must point to a host object, or be null.
    static waiting_list keeping_dictionaries(const atoms& source) {
        waiting_list result{source, {}};
        for (const atom& value : source) {
            if (!value.is_dictionary()) continue;
            result.shares.emplace_back(value.as_object<velm::dictionary>());
            velm::dictionary_retain(result.shares.back().get());
        }
        return result;
    }
};

}  // namespace lumo::quon
