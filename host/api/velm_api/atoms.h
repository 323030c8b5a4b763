#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// [any] The symbol of a text; null counts as the empty text. Works during static initialisation.
/// [real-time] for a text that has been interned before.
VELM_API symbol* gensym(const char* text);

/// [any] The symbol of a text's translation into the user's language.
VELM_API symbol* gensym_tr(const char* text);

/// [real-time] The setters write the type and the whole value.
VELM_API void atom_setlong(atom* target, long value);
VELM_API void atom_setfloat(atom* target, double value);
VELM_API void atom_setsym(atom* target, symbol* value);
VELM_API void atom_setobj(atom* target, void* value);

/// [real-time] A float is cut towards zero and held within the range; NaN and other types read as 0.
VELM_API long atom_getlong(const atom* source);
/// [real-time] An integer is converted; other types read as 0.
VELM_API double atom_getfloat(const atom* source);
/// [real-time] Other types read as the empty symbol.
VELM_API symbol* atom_getsym(const atom* source);
/// [real-time] Other types read as null.
VELM_API void* atom_getobj(const atom* source);

/// Flag of `atom_gettext`: symbols that hold blanks are not put in double quotes.
constexpr long text_unquoted = 2;

/// [any] The atoms as one text, joined by blanks, and its size with the closing zero.
/// The caller frees `*text` with `sysmem_freeptr`. Fails, and gives null, for an atom that has no text.
VELM_API status atom_gettext(long count, const atom* atoms, long* size, char** text, long flags);

}  // namespace lumo::velm
