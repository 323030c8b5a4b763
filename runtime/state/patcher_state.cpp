/*
 * Implements the lookups of the state tree and the copying between trees. Reading through `find`
 * or `at` leaves the map unchanged, while `slot` makes the key when it is missing. `copyPreset`
 * walks one tree and writes through the destination's interface, so the destination can be another
 * kind of state.
 */
#include "state/patcher_state.h"

#include <stdexcept>
#include <string>

namespace KIVO {

const PatcherState* PatcherState::findSubState(const char* key) const {
    const ValueHolder* holder = find(key);
    return holder ? holder->findSubState() : nullptr;
}

const double* PatcherState::findFloat(const char* key) const {
    const ValueHolder* holder = find(key);
    return holder ? holder->findNumber() : nullptr;
}

const ValueHolder* PatcherState::find(const char* key) const {
    const auto entry = values_.find(key);
    return entry == values_.end() ? nullptr : &entry->second;
}

const ValueHolder& PatcherState::at(const char* key) const {
    const ValueHolder* holder = find(key);
    if (!holder) throw std::out_of_range(std::string("the state has no key ") + key);
    return *holder;
}

ValueHolder& PatcherState::slot(const char* key) {
    const auto entry = values_.find(key);
    return entry == values_.end() ? values_[key] : entry->second;
}

// The first value stays: adding 1 and then 2 under one key keeps 1. A key that `slot` has made
// counts as present even while its holder is empty, so a later add does not fill it.
void PatcherState::insert(const char* key, ValueHolder value) {
    values_.try_emplace(key, std::move(value));
}

void copyPreset(const PatcherState& source, PatcherStateInterface& destination) {
    using Type = ValueHolder::Type;
    for (const auto& [name, value] : source) {
        const char* key = name.c_str();
        switch (value.getType()) {
            case Type::Number: destination.add(key, static_cast<double>(value)); break;
            case Type::Index: destination.add(key, static_cast<unsigned long>(value)); break;
            case Type::List: destination.add(key, static_cast<const listbase<double>&>(value)); break;
            case Type::SubState:
                // Merges rather than replaces: a nested state already in the destination is
                // entered, and the same rule applies to each of its keys.
                copyPreset(static_cast<const PatcherState&>(value), destination.getSubState(key));
                break;
            case Type::SubStateMap:
                // Each state keeps its index, so states at 0 and 3 arrive at 0 and 3, not at 0 and
                // 1.
                for (const size_t index : value.getSubStateMapIndices()) {
                    copyPreset(value[index], destination.getSubStateAt(key, index));
                }
                break;
            default: break;
        }
    }
}

}  // namespace KIVO
