#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "velm_api.h"

namespace standin {

namespace velm = lumo::velm;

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

struct FreeObject {
    void operator()(void* object) const { velm::object_free(object); }
};

/// A host object that is freed with its holder.
template <class Object = void>
using Owned = std::unique_ptr<Object, FreeObject>;

/// One share of a dictionary.
using Dictionary = Owned<velm::dictionary>;

struct FreeQueueElement {
    void operator()(velm::qelem* element) const { velm::qelem_free(element); }
};

using QueueElement = std::unique_ptr<velm::qelem, FreeQueueElement>;

/// Atoms together with a share of each dictionary among them.
struct OwnedAtoms {
    OwnedAtoms() = default;
    /// Takes over the caller's shares.
    OwnedAtoms(long count, const velm::atom* first);

    Atoms atoms;
    std::vector<Dictionary> dictionaries;
};

/// Binds an object to a symbol, such as "#D", for the length of a scope.
class ScopedBinding {
public:
    ScopedBinding(const char* name, void* object);
    ScopedBinding(const ScopedBinding&) = delete;
    ScopedBinding& operator=(const ScopedBinding&) = delete;
    ~ScopedBinding() { name_->bound = earlier_; }

private:
    velm::symbol* name_;
    velm::object* earlier_;
};

}  // namespace standin
