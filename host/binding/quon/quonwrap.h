#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "quon/object_base.h"

namespace lumo::quon {

/// The block that the host allocates, zeroed, for one box, and passes to every callback of the class.
template <class T>
struct quonwrap {
    box_header header;
    bool is_constructed;
    alignas(64) std::byte storage[sizeof(T)];
    static_assert(alignof(T) <= 64, "the host aligns its blocks to 64 bytes");

    /// Only while `is_constructed`.
    T& instance() { return *std::launder(reinterpret_cast<T*>(storage)); }

    /// [main] A class that has no use for the box's arguments need not take them.
    void construct(const atoms& arguments) {
        const object_base::construction_scope scope(header);
        if constexpr (std::is_constructible_v<T, const atoms&>) {
            new (storage) T(arguments);
        } else {
            new (storage) T;
        }
        is_constructed = true;
    }

    /// [main] Does nothing when the constructor did not finish.
    void destroy() {
        header.set_owner(nullptr);
        if (is_constructed) instance().~T();
    }
};

}  // namespace lumo::quon
