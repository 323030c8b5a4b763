#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "interfaces/parameter_interface.h"

namespace KIVO {

/// Finds a parameter by its id. A null id is refused with `std::logic_error`.
class ParamNameHash {
public:
    /// Of two parameters with one id, the first keeps it.
    void update(const ParameterInterface& patcher) {
        indices_.clear();
        for (ParameterIndex i = 0; i < patcher.getNumParameters(); ++i) {
            indices_.try_emplace(keyOf(patcher.getParameterId(i)), i);
        }
    }

    /// -1 for an unknown id.
    std::int64_t find(const char* id) const {
        const auto entry = indices_.find(keyOf(id));
        return entry == indices_.end() ? -1 : static_cast<std::int64_t>(entry->second);
    }

private:
    static std::string keyOf(const char* id) {
        if (!id) throw std::logic_error("a parameter id must not be null");
        return id;
    }

    std::map<std::string, ParameterIndex> indices_;
};

}  // namespace KIVO
