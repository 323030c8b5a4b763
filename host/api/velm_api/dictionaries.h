#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// A host object of class "dictionary": entries under symbols, in the order in which they were added.
/// One thread at a time may change it; any number may read it while none does.
struct _dictionary;  // NOLINT(bugprone-reserved-identifier): reserved only in the global namespace
using dictionary = _dictionary;

/// [any] An empty dictionary with one share, the caller's. `object_free` gives up a share, and with the last
/// one the dictionary goes, and gives up its own shares of those nested in it.
VELM_API dictionary* dictionary_new();

/// [real-time] Takes a further share, to keep a dictionary beyond the call that lent it.
VELM_API void dictionary_retain(dictionary* target);

/// [real-time] Nonzero for an object atom that holds a dictionary.
VELM_API long atomisdictionary(const atom* source);

/// [any] Each replaces an earlier entry under the key. A text is stored as a symbol.
VELM_API status dictionary_appendfloat(dictionary* target, symbol* key, double value);
VELM_API status dictionary_appendstring(dictionary* target, symbol* key, const char* text);
/// [any] Takes over the caller's share of `nested`.
VELM_API status dictionary_appenddictionary(dictionary* target, symbol* key, dictionary* nested);
/// [any] Stores an array. Takes over the caller's share of every dictionary among the atoms.
VELM_API status dictionary_appendatoms(dictionary* target, symbol* key, long count, const atom* atoms);

/// [any] The keys in order. The caller frees the array, which is null when empty, with `sysmem_freeptr`.
VELM_API status dictionary_getkeys(const dictionary* source, long* count, symbol*** keys);

/// A view of one entry, valid until the dictionary changes. It all stays the dictionary's.
struct dictionary_entry {
    bool is_array;  ///< Otherwise there is one atom: a number, a symbol or a nested dictionary.
    long count;
    const atom* atoms;
};

/// [any] Fails when there is no such key.
VELM_API status dictionary_getentry(const dictionary* source, symbol* key, dictionary_entry* entry);

/// [any] The dictionary registered under a name, or null. The caller gets a share...
VELM_API dictionary* dictobj_findregistered_retain(symbol* name);
/// [any] ...and gives it up here. Null is ignored.
VELM_API status dictobj_release(dictionary* target);

/// [main] Appends a line to the preset buffer, behind `selector` unless that is null. The buffer takes over
/// the caller's share of every dictionary among the atoms; the array stays the caller's.
VELM_API void binbuf_insert(void* preset_buffer, symbol* selector, short count, const atom* atoms);

}  // namespace lumo::velm
