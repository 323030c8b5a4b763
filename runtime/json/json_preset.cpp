/*
 * Copies a JSON object into a patcher state by walking both trees together. `convertObject`
 * handles the members of one object and `convertArray` its non-empty arrays; they call each other
 * for nested objects.
 */
#include "json/json_preset.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace KIVO {
namespace {

using Json = nlohmann::json;

void convertObject(const Json& object, PatcherStateInterface& state, int depth);

void convertArray(const char* key, const Json& array, PatcherStateInterface& state, int depth) {
    // The first element decides how the whole array is read. `front()` needs a non-empty array,
    // which the caller has checked.
    if (array.front().is_number()) {
        listbase<double> list;
        list.allocate(array.size(), false);
        for (const Json& element : array) list.push(element.get<double>());
        // Added only after every element has converted, so a mixed array throws before its list
        // reaches the state.
        state.add(key, list);
    } else if (array.front().is_object()) {
        for (size_t i = 0; i < array.size(); ++i) {
            // The array index picks the sub-state: the second object under "voices" goes to
            // `getSubStateAt("voices", 1)`.
            convertObject(array[i], state.getSubStateAt(key, i), depth + 1);
        }
    }
}

void convertObject(const Json& object, PatcherStateInterface& state, int depth) {
    // The outermost object has depth 1, so 256 levels pass and the 257th throws.
    if (depth > kMaxPresetDepth) throw std::length_error("the preset is nested too deeply");

    for (auto member = object.begin(); member != object.end(); ++member) {
        const char* key = member.key().c_str();
        if (member->is_number()) {
            state.add(key, member->get<double>());
        } else if (member->is_string()) {
            state.add(key, member->get_ref<const std::string&>().c_str());
        } else if (member->is_object()) {
            convertObject(*member, state.getSubState(key), depth + 1);
        } else if (member->is_array() && !member->empty()) {
            convertArray(key, *member, state, depth);
        }
    }
}

}  // namespace

void convertJSONObjToPreset(const Json& object, PatcherStateInterface& state) {
    convertObject(object, state, 1);
}

}  // namespace KIVO
