/*
 * Converts between nlohmann JSON and the host's dictionaries by walking each side recursively. On
 * the way in, dictionaryFromJson tests the kind and the depth of the whole value before
 * toDictionary builds anything, and toDictionary and toAtom then call each other for nested
 * objects. On the way out, dictionaryToJson and the two toJson overloads form a similar loop over
 * entries and atoms.
 */
#include "driver/dictionary_json.h"

#include <span>
#include <stdexcept>

#include "kernel/dictionaries.h"

namespace standin {
namespace {

using nlohmann::json;

Dictionary toDictionary(const json& object);

/// A dictionary in the atom is the caller's.
Atom toAtom(const json& value) {
    if (value.is_object()) return {toDictionary(value).release()};
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    // This must come before the integer test, which unsigned numbers pass too. One whose double
    // reaches 2^63 does not fit a long and becomes a float, as 9223372036854775808 does.
    if (value.is_number_unsigned() && value.get<double>() >= 0x1p63) return value.get<double>();
    if (value.is_number_integer()) return value.get<long>();
    return value.is_number() ? Atom(value.get<double>()) : Atom();
}

Dictionary toDictionary(const json& object) {
    Dictionary result(velm::dictionary_new());
    for (const auto& item : object.items()) {
        if (item.value().is_array()) {
            Atoms atoms;
            for (const json& element : item.value()) atoms.push_back(toAtom(element));
            velm::dictionary_appendatoms(result.get(), intern(item.key()), std::ssize(atoms), atoms.data());
        } else {
            setEntry(result.get(), item.key(), toAtom(item.value()));
        }
    }
    return result;
}

void checkDepth(const json& value, int depth) {
    if (!value.is_structured()) return;
    // The root object counts as depth 1, so 64 levels pass and a 65th throws, even if it is empty.
    // This also bounds the recursion of toDictionary.
    if (depth > kMaxJsonDepth) throw std::runtime_error("the JSON is nested too deeply");
    for (const json& element : value) checkDepth(element, depth + 1);
}

json toJson(const velm::atom& atom) {
    // Dictionaries are picked out first because the switch has no case for objects: any other
    // object becomes null.
    if (velm::atomisdictionary(&atom)) {
        return dictionaryToJson(static_cast<velm::dictionary*>(velm::atom_getobj(&atom)));
    }
    switch (atom.type) {
        case velm::atom_integer: return atom.value.integer;
        case velm::atom_float: return atom.value.real;
        case velm::atom_symbol: return velm::atom_getsym(&atom)->name;
        default: return nullptr;
    }
}

json toJson(const velm::dictionary_entry& entry) {
    // The flag decides, not the count, so that an array of one atom stays an array.
    if (!entry.is_array) return toJson(entry.atoms[0]);
    json array = json::array();
    for (const velm::atom& atom : std::span(entry.atoms, entry.count)) array.push_back(toJson(atom));
    return array;
}

}  // namespace

Dictionary dictionaryFromJson(const json& object) {
    if (!object.is_object()) throw std::runtime_error("the JSON is not an object");
    checkDepth(object, 1);
    return toDictionary(object);
}

json dictionaryToJson(const velm::dictionary* source) {
    long count = 0;
    velm::symbol** keys = nullptr;
    velm::dictionary_getkeys(source, &count, &keys);
    // The array of keys is this function's to free, and the holder does so even if the conversion
    // below throws.
    const std::unique_ptr<void, void (*)(void*)> memory(keys, velm::sysmem_freeptr);

    json object = json::object();
    for (velm::symbol* key : std::span(keys, count)) {
        velm::dictionary_entry entry{};
        velm::dictionary_getentry(source, key, &entry);
        object[key->name] = toJson(entry);
    }
    return object;
}

}  // namespace standin
