/*
 * Writes, reads and prints atoms, values that carry a type tag. Setters write tag and value
 * together, and getters fall back to a neutral result when the tag does not fit. atom_gettext
 * joins several atoms into one line of newly allocated text.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "kernel/values.h"

namespace lumo::velm {
namespace {

/// The largest double that a long holds.
constexpr double kLargestLong = 0x1.fffffffffffffp62;

bool hasText(const atom& source) {
    return source.type != atom_nothing && source.type != atom_object;
}

bool needsQuotes(const atom& source) {
    return source.type == atom_symbol && std::strchr(atom_getsym(&source)->name, ' ') != nullptr;
}

}  // namespace

void atom_setlong(atom* target, long value) {
    *target = {atom_integer, {.integer = value}};
}

void atom_setfloat(atom* target, double value) {
    *target = {atom_float, {.real = value}};
}

void atom_setsym(atom* target, symbol* value) {
    *target = {atom_symbol, {.name = value}};
}

void atom_setobj(atom* target, void* value) {
    *target = {atom_object, {.pointer = static_cast<object*>(value)}};
}

long atom_getlong(const atom* source) {
    // Integers skip the detour through double, which would round large ones: 9007199254740993
    // would come back as 9007199254740992.
    if (source->type == atom_integer) return source->value.integer;
    const double value = atom_getfloat(source);
    // NaN is tested first because clamp would let it through, and no long can represent it. Other
    // values are cut to the range and then toward zero: 1e300 gives 9223372036854774784 and -2.7
    // gives -2.
    return std::isnan(value) ? 0 : static_cast<long>(std::clamp(value, -kLargestLong, kLargestLong));
}

double atom_getfloat(const atom* source) {
    if (source->type == atom_float) return source->value.real;
    return source->type == atom_integer ? static_cast<double>(source->value.integer) : 0;
}

symbol* atom_getsym(const atom* source) {
    // The result is not null even for a symbol atom without a name, so callers may follow `->name`
    // directly.
    return source->type == atom_symbol && source->value.name ? source->value.name : gensym("");
}

void* atom_getobj(const atom* source) {
    return source->type == atom_object ? source->value.pointer : nullptr;
}

status atom_gettext(long count, const atom* atoms, long* size, char** text, long flags) {
    *size = 0;
    *text = nullptr;
    // One atom without text fails the whole line, with size 0 and null already set. A count of 0
    // passes and gives an empty text of size 1.
    if (!std::all_of(atoms, atoms + count, hasText)) return status_failed;

    std::ostringstream line;
    for (long i = 0; i < count; ++i) {
        const char* quote = needsQuotes(atoms[i]) && !(flags & text_unquoted) ? "\"" : "";
        line << (i > 0 ? " " : "") << quote << standin::Atom(atoms[i]) << quote;
    }
    // The size includes the closing zero, so a text of three characters reports 4.
    const std::string result = line.str();
    *size = std::ssize(result) + 1;
    *text = strncpy_zero(static_cast<char*>(sysmem_newptr(*size)), result.c_str(), *size);
    return status_ok;
}

}  // namespace lumo::velm
