#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace lumo::quon {

/// Hands the newest of a series of values from one thread to another, without locking, waiting or
/// allocating: a value that is put while an older one still waits takes its place. For a state, whose
/// latest value is all that counts.
///
/// Three places: the one that the writer fills, the one that waits, and the one that the reader took last.
/// Writer and reader each own one, and trade theirs for the waiting one with one exchange. One thread writes
/// at a time, and one reads at a time.
template <class T>
class latest_slot {
public:
    /// [writer] Puts the value in place of the one that waits, which goes the next time that this place is
    /// written. True when none waited, so that the reader must be told.
    bool put(T value) {
        places_[writer_] = std::move(value);
        const std::uint8_t previous =
            waiting_.exchange(static_cast<std::uint8_t>(writer_ | fresh), std::memory_order_acq_rel);
        writer_ = previous & place_mask;
        return (previous & fresh) == 0;
    }

    /// [reader] Takes the value that waits; false when none does.
    bool take(T& value) {
        if ((waiting_.load(std::memory_order_acquire) & fresh) == 0) return false;
        // Only the reader clears the mark, so what it trades for is still the newest.
        reader_ = waiting_.exchange(reader_, std::memory_order_acq_rel) & place_mask;
        value = std::move(places_[reader_]);
        return true;
    }

private:
    static constexpr std::uint8_t place_mask = 3;
    static constexpr std::uint8_t fresh = 4;  ///< The waiting place holds a value that no one took yet.

    std::array<T, 3> places_{};
    std::uint8_t writer_ = 0;
    std::uint8_t reader_ = 1;
    std::atomic<std::uint8_t> waiting_{2};
};

}  // namespace lumo::quon
