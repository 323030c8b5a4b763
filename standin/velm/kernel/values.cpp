/*
 * Turns text into typed atoms and back, and compares atoms by type and value. `parseAtoms` splits
 * the text and has `parseWord` try each unquoted word as an integer, then as a float, and keep it
 * as a symbol if both fail. `floatText` marks whole floats when printing, so that they do not come
 * back as integers.
 */
#include "kernel/values.h"

#include <charconv>
#include <iomanip>
#include <sstream>

namespace standin {
namespace {

template <class Number>
bool parseWhole(const std::string& word, Number& number) {
    // The number must use up the whole word: "12ab" stops at the "a" and stays a symbol. An
    // integer too large for `long` fails here too and is then tried as a float.
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, number);
    return result.ec == std::errc{} && result.ptr == end;
}

Atom parseWord(const std::string& word) {
    if (long integer = 0; parseWhole(word, integer)) return integer;
    if (double real = 0; parseWhole(word, real)) return real;
    return word;
}

/// The shortest text that reads back as the same float, and not as an integer.
std::string floatText(double value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room. A value of 3 gives "3" and gets ".0", while "1e+22" already has characters that no
    // integer has.
    char digits[32];
    const std::string text(digits, std::to_chars(digits, std::end(digits), value).ptr);
    return text.find_first_not_of("-0123456789") == std::string::npos ? text + ".0" : text;
}

}  // namespace

bool Atom::operator==(const Atom& other) const {
    if (type != other.type) return false;
    switch (type) {
        case velm::atom_integer: return value.integer == other.value.integer;
        case velm::atom_float: return value.real == other.value.real;
        case velm::atom_symbol: return value.name == other.value.name;
        case velm::atom_object: return value.pointer == other.value.pointer;
        default: return true;
    }
}

std::ostream& operator<<(std::ostream& stream, const Atom& atom) {
    switch (atom.type) {
        case velm::atom_integer: return stream << atom.value.integer;
        case velm::atom_float: return stream << floatText(atom.value.real);
        case velm::atom_symbol: return stream << velm::atom_getsym(&atom)->name;
        case velm::atom_object: return stream << atom.value.pointer;
        case velm::atom_semicolon: return stream << ';';
        case velm::atom_comma: return stream << ',';
        default: return stream << '?';
    }
}

Atoms parseAtoms(const std::string& text) {
    Atoms atoms;
    std::istringstream words(text);
    for (std::string word; !(words >> std::ws).eof();) {
        // Looked at before the word is read, since reading removes the quotes: "12" in quotes
        // becomes a symbol, a bare 12 an integer.
        const bool quoted = words.peek() == '"';
        words >> std::quoted(word);
        atoms.push_back(quoted ? Atom(word) : parseWord(word));
    }
    return atoms;
}

OwnedAtoms::OwnedAtoms(long count, const velm::atom* first) : atoms(first, first + count) {
    for (const Atom& atom : atoms) {
        if (velm::atomisdictionary(&atom)) {
            dictionaries.emplace_back(static_cast<velm::dictionary*>(velm::atom_getobj(&atom)));
        }
    }
}

}  // namespace standin
