/*
 * Writes an atom as text according to its type tag, and compares two atoms without the host's
 * conversions.
 */
#include "quon/atom.h"

#include <bit>
#include <cstdint>

namespace lumo::quon {

std::string atom::text() const {
    switch (type) {
        case velm::atom_integer: return std::to_string(as_integer());
        case velm::atom_float: return std::to_string(as_float());
        case velm::atom_symbol: return as_symbol().c_str();
        // For null the host would give the empty symbol, not "NULL".
        case velm::atom_object: return as_object() ? velm::object_classname(as_object())->name : "NULL";
        case velm::atom_semicolon: return ";";
        case velm::atom_comma: return ",";
        default: return "?";
    }
}

// Integer 1 differs from float 1.0, and 0.0 from -0.0, while a NaN equals its own copy.
bool atom::operator==(const velm::atom& other) const {
    return type == other.type &&
           std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(other.value);
}

}  // namespace lumo::quon
