#pragma once

#include <nlohmann/json_fwd.hpp>

#include "state/patcher_state_interface.h"

namespace KIVO {

/// Far deeper than any patcher nests, and far from what would overflow a stack.
inline constexpr int kMaxPresetDepth = 256;

/// Adds a JSON object's members to a state: numbers, texts, objects, and arrays that start with a number
/// or an object. Other members are left out.
///
/// Null and the empty array add nothing. Any other value that is no object, and an array of mixed kinds,
/// throw the JSON library's exceptions. Nesting beyond `kMaxPresetDepth` throws `std::length_error`.
void convertJSONObjToPreset(const nlohmann::json& object, PatcherStateInterface& state);

}  // namespace KIVO
