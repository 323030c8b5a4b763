#pragma once

#include <concepts>
#include <string>

#include "quon/symbol.h"
#include "quon/time_value.h"
#include "velm_api.h"

namespace lumo::quon {

/// One host value with its type. It adds no field to the host's record, so an array of these is an array
/// of those. Reading or comparing it as another type is no error: the host converts, or gives zero.
class atom : public velm::atom {
public:
    atom() : velm::atom{} {}
    atom(const velm::atom& record) : velm::atom(record) {}
    atom(std::integral auto number) : atom() { velm::atom_setlong(this, static_cast<long>(number)); }
    atom(std::floating_point auto number) : atom() { velm::atom_setfloat(this, number); }
    atom(symbol name) : atom() { velm::atom_setsym(this, name); }
    atom(velm::symbol* name) : atom(symbol(name)) {}
    atom(const char* text) : atom(symbol(text)) {}
    atom(const std::string& text) : atom(symbol(text)) {}
    /// An object atom. It does not own the object.
    atom(void* target) : atom() { velm::atom_setobj(this, target); }

    bool is_number() const { return type == velm::atom_integer || type == velm::atom_float; }
    bool is_symbol() const { return type == velm::atom_symbol; }
    bool is_dictionary() const { return velm::atomisdictionary(this) != 0; }

    double as_float() const { return velm::atom_getfloat(this); }
    long as_integer() const { return velm::atom_getlong(this); }
    symbol as_symbol() const { return velm::atom_getsym(this); }
    template <class Object = void>
    Object* as_object() const {
        return static_cast<Object*>(velm::atom_getobj(this));
    }

    /// A float has six decimals, an object is its class's name, and a type without a text is "?".
    std::string text() const;

    bool operator==(symbol name) const { return as_symbol() == name; }
    bool operator==(const velm::symbol* name) const { return as_symbol() == name; }
    bool operator==(const char* name) const { return as_symbol() == name; }
    bool operator==(bool flag) const { return (as_integer() != 0) == flag; }
    bool operator==(int number) const { return as_integer() == number; }
    bool operator==(long number) const { return as_integer() == number; }
    bool operator==(double number) const { return as_float() == number; }
    bool operator==(const void* target) const { return as_object() == target; }
    bool operator==(const time_value& time) const { return as_float() == time.milliseconds(); }

    /// Two atoms are equal when they have the same type and the same bits.
    bool operator==(const velm::atom& other) const;
    bool operator==(const atom& other) const { return *this == static_cast<const velm::atom&>(other); }
};
static_assert(sizeof(atom) == sizeof(velm::atom));

}  // namespace lumo::quon
