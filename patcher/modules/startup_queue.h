#pragma once

#include <cstdint>

#include "support/listbase.h"
#include "support/types.h"

namespace KIVO::voice {

/// The parameters that wait to be announced at start-up, each with a number that gives its turn.
struct StartupQueue {
    void push(ParameterIndex index, size_t order) {
        startupParameterIndices.push(index);
        startupParameterOrders.push(order);
    }

    /// By rising order. When all orders are equal the sequence stays.
    void sort() {
        listquicksort(startupParameterOrders, startupParameterIndices, 0,
                      static_cast<std::int64_t>(startupParameterOrders.length()) - 1, true);
    }

    /// Sorts `keys` from `first` to `last`, both included, and makes every exchange in `carried` too.
    static void listquicksort(listbase<size_t>& keys, listbase<size_t>& carried, std::int64_t first,
                              std::int64_t last, bool ascending);

    listbase<size_t> startupParameterIndices, startupParameterOrders;
};

}  // namespace KIVO::voice
