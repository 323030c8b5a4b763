#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "kernel/handles.h"

namespace standin {

/// An atom that is made from whatever it is to hold, so that a list reads `{1, 2.5, "name"}`.
struct Atom : velm::atom {
    Atom() : atom{} {}
    Atom(const velm::atom& other) : atom(other) {}
    Atom(int number) : Atom(long{number}) {}
    Atom(long number) { velm::atom_setlong(this, number); }
    Atom(double number) { velm::atom_setfloat(this, number); }
    Atom(velm::symbol* name) { velm::atom_setsym(this, name); }
    Atom(const char* text) : Atom(velm::gensym(text)) {}
    Atom(const std::string& text) : Atom(text.c_str()) {}
    Atom(void* object) { velm::atom_setobj(this, object); }

    /// Of one type and one value.
    bool operator==(const Atom& other) const;
};
static_assert(sizeof(Atom) == sizeof(velm::atom));

using Atoms = std::vector<Atom>;

std::ostream& operator<<(std::ostream& stream, const Atom& atom);

/// Splits a text at blanks into numbers and symbols; a part in double quotes is one symbol.
Atoms parseAtoms(const std::string& text);

inline velm::symbol* intern(const std::string& text) {
    return velm::gensym(text.c_str());
}

/// Atoms together with a share of each dictionary among them.
struct OwnedAtoms {
    OwnedAtoms() = default;
    /// Takes over the caller's shares.
    OwnedAtoms(long count, const velm::atom* first);

    Atoms atoms;
    std::vector<Dictionary> dictionaries;
};

}  // namespace standin
