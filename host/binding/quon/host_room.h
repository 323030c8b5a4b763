#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace lumo::quon {

/// Room for a T inside a block that the host allocates. The host promises the block no alignment beyond
/// what its allocator gives any block, so the room is larger by what T may need beyond that, and T sits at
/// the first boundary of its alignment inside it. Where that is follows from the room's address alone, so
/// every callback that the host hands the block finds the same T.
///
///     struct record { velm::object header; quon::host_room<state> room; };
///     state& own = block->room.construct(arguments...);
///     ...
///     block->room.destroy();
template <class T>
class host_room {
public:
    /// [main]
    template <class... Arguments>
    T& construct(Arguments&&... arguments) {
        return *new (bytes_ + offset()) T(std::forward<Arguments>(arguments)...);
    }

    /// [main] Only once constructed.
    void destroy() { std::destroy_at(&get()); }

    /// [any] Only while constructed.
    T& get() { return *std::launder(reinterpret_cast<T*>(bytes_ + offset())); }
    const T& get() const { return *std::launder(reinterpret_cast<const T*>(bytes_ + offset())); }

private:
    /// From the start of the room up to the next multiple of the alignment.
    std::size_t offset() const { return -reinterpret_cast<std::uintptr_t>(bytes_) & (alignof(T) - 1); }

    std::byte bytes_[sizeof(T) + alignof(T) - 1];
};

}  // namespace lumo::quon
