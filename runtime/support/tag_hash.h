#pragma once

#include <string_view>

#include "support/types.h"

namespace KIVO {

/// The tag of a name. Patcher and host must agree on it, so bytes count as signed on every machine.
constexpr Tag hashTag(std::string_view name) {
    Tag hash = 0;
    for (const char byte : name) hash = hash * 65599U + static_cast<Tag>(static_cast<signed char>(byte));
    return hash;
}

}  // namespace KIVO
