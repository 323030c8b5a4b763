#pragma once

#include <cstddef>
#include <type_traits>

#include "quon/host_room.h"
#include "quon/object_base.h"

namespace lumo::quon {

/// The block that the host allocates, zeroed, for one box, and passes to every callback of the class.
template <class T>
struct quonwrap {
    box_header header;
    bool is_constructed;
    host_room<T> room;

    /// Only while `is_constructed`.
    T& instance() { return room.get(); }

    /// [main] A class that has no use for the box's arguments need not take them.
    void construct(const atoms& arguments) {
        static_assert(alignof(quonwrap) <= alignof(std::max_align_t),
                      "the host promises a block no more alignment than the platform's");
        const object_base::construction_scope scope(header);
        if constexpr (std::is_constructible_v<T, const atoms&>) {
            room.construct(arguments);
        } else {
            room.construct();
        }
        is_constructed = true;
    }

    /// [main] Does nothing when the constructor did not finish.
    void destroy() {
        header.set_owner(nullptr);
        if (is_constructed) room.destroy();
    }
};

}  // namespace lumo::quon
