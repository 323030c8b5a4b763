#pragma once

#include <cstdint>
#include <type_traits>

/// Marks a C function that crosses between host and plug-in, in either direction.
#define VELM_API extern "C" __attribute__((visibility("default")))

namespace lumo::velm {

/// The header with which every instance of a host class begins. Only the host looks inside.
/// A `void*` that a call names as object, owner, client or sender points to such an instance.
struct object {
    void* host_words[4];
};

/// A host class. Classes last as long as the process.
struct velmclass;

/// An interned name: equal texts give the same record, which lasts as long as the process.
struct symbol {
    const char* name;
    object* bound;  ///< [main] The object bound to the name, or null. Not owned.
};

enum atom_type : std::int16_t {
    atom_nothing = 0,
    atom_integer = 1,
    atom_float = 2,
    atom_symbol = 3,
    atom_object = 4,
    atom_semicolon = 10,
    atom_comma = 11,
};

/// One value with its type. An atom owns nothing.
struct atom {
    std::int16_t type;  ///< An `atom_type`.
    union {
        long integer;
        double real;
        symbol* name;
        object* pointer;
    } value;
};
static_assert(sizeof(atom) == 16);

/// What a call that can fail returns: zero for success.
using status = long;
constexpr status status_ok = 0;
constexpr status status_failed = -1;

/// A function of any signature, as the host stores it. Its type code says how it is called.
using method = void (*)();

template <class Function>
method to_method(Function* function) {
    return reinterpret_cast<method>(function);
}

template <class Function>
Function* from_method(method function) {
    return reinterpret_cast<Function*>(function);
}

/// An integer or a pointer, as direct calls pass and return them.
using word = std::intptr_t;

template <class Value>
word to_word(Value value) {
    static_assert(!std::is_floating_point_v<Value>, "a direct call carries integers and pointers only");
    if constexpr (std::is_pointer_v<Value> || std::is_null_pointer_v<Value>) {
        return reinterpret_cast<word>(value);
    } else {
        return static_cast<word>(value);
    }
}

}  // namespace lumo::velm
