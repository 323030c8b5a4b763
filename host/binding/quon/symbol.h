#pragma once

#include <functional>
#include <string>

#include "velm_api.h"

namespace lumo::quon {

/// An interned host name: as cheap to copy and compare as a pointer, and never null.
class symbol {
public:
    symbol() : symbol("") {}
    symbol(const char* text) : record_(velm::gensym(text)) {}
    symbol(const std::string& text) : symbol(text.c_str()) {}
    symbol(velm::symbol* record) : record_(record ? record : velm::gensym("")) {}

    /// An atom of another type gives the empty symbol.
    explicit symbol(const velm::atom& source) : symbol(velm::atom_getsym(&source)) {}
    symbol& operator=(const velm::atom& source) { return *this = symbol(source); }

    operator velm::symbol*() const { return record_; }

    /// The text, which lasts as long as the process.
    const char* c_str() const { return record_->name; }
    bool empty() const { return *c_str() == '\0'; }

    /// [main] The host object that is bound to the name, or null.
    velm::object* bound() const { return record_->bound; }

    bool operator==(const symbol& other) const { return record_ == other.record_; }
    bool operator==(const velm::symbol* other) const { return record_ == other; }
    bool operator==(const char* text) const { return record_ == velm::gensym(text); }

private:
    velm::symbol* record_;
};

// Inline, so that they are made before the globals of any unit that includes this header.
inline const symbol k_sym_box{"box"};
inline const symbol k_sym__empty{""};      // NOLINT(bugprone-reserved-identifier)
inline const symbol k_sym__pound_d{"#D"};  // NOLINT(bugprone-reserved-identifier)
inline const symbol k_sym_float64{"float64"};
inline const symbol k_sym_long{"long"};
inline const symbol k_sym_modified{"modified"};
inline const symbol k_sym_symbol{"symbol"};
inline const symbol k_sym_bang{"bang"};
inline const symbol k_sym_getname{"getname"};
inline const symbol k_sym_velm{"velm"};
inline const symbol k_sym__preset{"_preset"};  // NOLINT(bugprone-reserved-identifier)
inline const symbol k_sym_value{"value"};
inline const symbol k_sym_nobox{"nobox"};

}  // namespace lumo::quon

template <>
struct std::hash<lumo::quon::symbol> {
    std::size_t operator()(lumo::quon::symbol name) const noexcept {
        return std::hash<lumo::velm::symbol*>{}(name);
    }
};
