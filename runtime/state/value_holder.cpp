/*
 * Maps the variant in `value_` to its kind, and reaches or builds the states nested in it. The
 * non-const accessors replace a wrong kind and fill a missing map entry on the way, so a path can
 * be written without preparing it.
 */
#include "state/value_holder.h"

#include <algorithm>
#include <iterator>

#include "state/patcher_state.h"

namespace KIVO {
namespace {

// A new map slot holds a null pointer, so it gets a holder first; the cast then gives that holder
// its state.
PatcherState& stateOf(std::shared_ptr<ValueHolder>& entry) {
    if (!entry) entry = std::make_shared<ValueHolder>();
    return static_cast<PatcherState&>(*entry);
}

}  // namespace

ValueHolder::Type ValueHolder::getType() const {
    // Follows the order of the variant's alternatives, not the enum's numbers: a long is
    // alternative 2 and gives Integer, 13. The assertion below checks only the count, so a
    // reordering must be made in both places.
    static constexpr Type kTypeOfAlternative[] = {
        Type::None,     Type::Number,       Type::Integer, Type::Index,       Type::Boolean,
        Type::External, Type::SubState,     Type::Boolean, Type::SubStateMap, Type::List,
        Type::DataRef,  Type::MultiDataRef, Type::Signal,  Type::String,
    };
    static_assert(std::size(kTypeOfAlternative) == std::variant_size_v<decltype(value_)>);
    return kTypeOfAlternative[value_.index()];
}

ValueHolder::operator PatcherState&() {
    if (!findSubState()) allocateSubState();
    return *std::get<SubState>(value_);
}

const PatcherState* ValueHolder::findSubState() const {
    const auto* state = std::get_if<SubState>(&value_);
    return state ? state->get() : nullptr;
}

void ValueHolder::allocateSubState() {
    value_ = std::make_shared<PatcherState>();
}

void ValueHolder::allocateSubStateMap() {
    value_ = std::make_shared<SubStateMap::element_type>();
}

size_t ValueHolder::getSubStateMapSize() const {
    const auto* map = std::get_if<SubStateMap>(&value_);
    return map ? (*map)->size() : 0;
}

std::vector<size_t> ValueHolder::getSubStateMapIndices() const {
    std::vector<size_t> indices;
    if (const auto* map = std::get_if<SubStateMap>(&value_)) {
        for (const auto& entry : **map) indices.push_back(entry.first);
        // The hash map has no order of its own: keys 5, 0, 2 come out as 0, 2, 5.
        std::sort(indices.begin(), indices.end());
    }
    return indices;
}

PatcherState& ValueHolder::operator[](size_t index) {
    if (!std::holds_alternative<SubStateMap>(value_)) allocateSubStateMap();
    return stateOf((*std::get<SubStateMap>(value_))[index]);
}

const PatcherState& ValueHolder::operator[](size_t index) const {
    return stateOf(std::get<SubStateMap>(value_)->at(index));
}

}  // namespace KIVO
