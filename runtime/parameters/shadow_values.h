#pragma once

#include <atomic>
#include <vector>

#include "events/events.h"

namespace KIVO {

/// For an interface whose values only one thread touches.
using ShadowValue = double;
/// For one whose values any thread may read at any time.
using AtomicShadowValue = std::atomic<double>;

/// The parameter values as one party last knew them. An index past the table reads 0 and holds nothing.
template <typename Value>
class ShadowValues {
public:
    /// From a patcher, or from another table.
    void refresh(const auto& source) {
        const size_t count = source.getNumParameters();
        if (count != values_.size()) values_ = std::vector<Value>(count);
        for (size_t i = 0; i < count; ++i) values_[i] = source.getParameterValue(i);
    }

    size_t getNumParameters() const { return values_.size(); }

    double getParameterValue(ParameterIndex index) const {
        return index < values_.size() ? static_cast<double>(values_[index]) : 0;
    }

    bool holds(ParameterIndex index, double value) const {
        return index < values_.size() && getParameterValue(index) == value;
    }

    void record(const ParameterEvent& change) {
        if (change.index < values_.size()) values_[change.index] = change.value;
    }

private:
    std::vector<Value> values_;
};

}  // namespace KIVO
