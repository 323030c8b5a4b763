#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "data/data_ref.h"
#include "externals/external_base.h"
#include "support/kivo_string.h"
#include "support/listbase.h"

namespace KIVO {

class PatcherState;

/// One value of a `PatcherState`. Read it by a cast, as `static_cast<double>(holder)`; a cast to a kind
/// that it does not hold throws `std::bad_variant_access`.
class ValueHolder {
public:
    /// Hosts switch on these numbers. An event target also answers `Boolean`.
    enum class Type {
        None = 0,
        Number = 1,
        External = 2,
        SubState = 3,
        SubStateMap = 4,
        List = 6,
        DataRef = 7,
        MultiDataRef = 8,
        Signal = 9,
        String = 10,
        Index = 11,
        Boolean = 12,
        Integer = 13,
    };

    ValueHolder() = default;
    explicit ValueHolder(double value) : value_(value) {}
    explicit ValueHolder(long value) : value_(value) {}
    explicit ValueHolder(unsigned long value) : value_(value) {}
    explicit ValueHolder(bool value) : value_(value) {}
    explicit ValueHolder(HolderPtr<ExternalBase> external) : value_(std::move(external)) {}
    explicit ValueHolder(std::shared_ptr<PatcherState> state) : value_(std::move(state)) {}
    explicit ValueHolder(PatcherEventTarget* target) : value_(target) {}
    explicit ValueHolder(const listbase<double>& list) : value_(list) {}
    explicit ValueHolder(DataRef&& ref) : value_(std::move(ref)) {}
    explicit ValueHolder(MultiDataRef&& ref) : value_(std::move(ref)) {}
    explicit ValueHolder(double* signal) : value_(signal) {}
    explicit ValueHolder(const char* text) : value_(String(text)) {}

    Type getType() const;

    explicit operator double() const { return std::get<double>(value_); }
    explicit operator long() const { return std::get<long>(value_); }
    explicit operator unsigned long() const { return std::get<unsigned long>(value_); }
    explicit operator bool() const { return std::get<bool>(value_); }
    explicit operator PatcherEventTarget*() const { return std::get<PatcherEventTarget*>(value_); }
    explicit operator double*() const { return std::get<double*>(value_); }
    explicit operator const char*() const { return std::get<String>(value_).c_str(); }
    explicit operator const listbase<double>&() const { return std::get<listbase<double>>(value_); }
    explicit operator DataRef&() { return std::get<DataRef>(value_); }
    explicit operator MultiDataRef&() { return std::get<MultiDataRef>(value_); }
    explicit operator const PatcherState&() const { return *std::get<SubState>(value_); }
    /// A holder of another kind first becomes an empty state.
    explicit operator PatcherState&();
    /// Takes the object out.
    explicit operator HolderPtr<ExternalBase>() {
        return std::move(std::get<HolderPtr<ExternalBase>>(value_));
    }

    /// Null unless the holder holds that kind.
    const double* findNumber() const { return std::get_if<double>(&value_); }
    const PatcherState* findSubState() const;

    /// Each replaces whatever is held with an empty one of its kind.
    void allocateSubState();
    void allocateSubStateMap();

    /// 0 for any other kind than `SubStateMap`.
    size_t getSubStateMapSize() const;
    /// The indices that the map holds, in rising order. It may lack some below the highest, so that a
    /// walk from 0 to the size would miss entries and read gaps. Empty for any other kind.
    std::vector<size_t> getSubStateMapIndices() const;

    /// The state at an index of the map; map and state are made when they are missing.
    PatcherState& operator[](size_t index);
    /// Throws `std::bad_variant_access` when this is no map, and `std::out_of_range` for a missing index.
    const PatcherState& operator[](size_t index) const;

private:
    using SubState = std::shared_ptr<PatcherState>;
    using SubStateMap = std::shared_ptr<std::unordered_map<size_t, std::shared_ptr<ValueHolder>>>;

    std::variant<std::monostate, double, long, unsigned long, bool, HolderPtr<ExternalBase>, SubState,
                 PatcherEventTarget*, SubStateMap, listbase<double>, DataRef, MultiDataRef, double*, String>
        value_;
};

}  // namespace KIVO
