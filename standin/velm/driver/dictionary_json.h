#pragma once

#include <nlohmann/json.hpp>

#include "kernel/values.h"

namespace standin {

/// The deepest nesting of objects and arrays that is converted.
constexpr int kMaxJsonDepth = 64;

/// Objects become dictionaries, arrays atom arrays, texts symbols and booleans integers. Nulls, and arrays
/// within arrays, become atoms without a type. Throws when the value is no object or is nested too deeply.
Dictionary dictionaryFromJson(const nlohmann::json& object);

nlohmann::json dictionaryToJson(const velm::dictionary* source);

}  // namespace standin
