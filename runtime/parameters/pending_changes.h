#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "events/events.h"

namespace KIVO {

/// The latest unsent change of each parameter. A bit marks each slot in use, so that finding none among
/// hundreds takes a few instructions. An index past the table is ignored.
class PendingChanges {
public:
    void reset(size_t parameterCount) {
        slots_.assign(parameterCount, {});
        inUse_.assign((parameterCount + kWordBits - 1) / kWordBits, 0);
    }

    void store(const ParameterEvent& change) {
        if (change.index >= slots_.size()) return;
        slots_[change.index] = {change.time, change.value, change.source};
        inUse_[change.index / kWordBits] |= bitOf(change.index);
    }

    void discard(ParameterIndex index) {
        if (index < slots_.size()) inUse_[index / kWordBits] &= ~bitOf(index);
    }

    /// Hands each change to `send`, in index order, and forgets it.
    void flush(auto send) {
        for (size_t word = 0; word < inUse_.size(); ++word) {
            while (inUse_[word] != 0) {
                const ParameterIndex index = word * kWordBits + std::countr_zero(inUse_[word]);
                discard(index);
                const Slot& slot = slots_[index];
                send(ParameterEvent{index, slot.time, slot.value, slot.source});
            }
        }
    }

private:
    static constexpr size_t kWordBits = 64;
    static std::uint64_t bitOf(ParameterIndex index) { return std::uint64_t{1} << (index % kWordBits); }

    /// A change less what its place says: its index, and a target, which no report that waits here has.
    struct Slot {
        Milliseconds time = 0;
        double value = 0;
        const ParameterEventInterface* source = nullptr;
    };

    std::vector<Slot> slots_;
    std::vector<std::uint64_t> inUse_;
};

}  // namespace KIVO
