/*
 * Calls methods of host objects in two ways. A direct call passes raw words straight to the
 * function, while a typed message passes atoms, converted as the method's code asks. Both find the
 * method by name in the object's class.
 */
#include <algorithm>
#include <array>
#include <tuple>

#include "kernel/objects.h"

namespace lumo::velm {
namespace {

using namespace standin;
using Words = std::array<word, max_words>;

// Unused places are zero, and a count outside 0 to `max_words` is clamped, so the array is never
// overrun.
Words padded(long count, const word* words) {
    Words all{};
    std::copy_n(words, std::clamp(count, 0L, max_words), all.begin());
    return all;
}

/// On x86-64 a function may be handed more words than it takes, so one signature serves every direct call.
template <class... Leading>
word callWithWords(method function, const Words& words, Leading... leading) {
    const auto call = [&](auto... each) {
        return from_method<word(Leading..., decltype(each)...)>(function)(leading..., each...);
    };
    // Spreads the array into separate arguments after the leading ones: a target and two words
    // arrive as target, first, second, then zeros.
    return std::apply(call, words);
}

/// False for a method that ordinary messages cannot reach.
bool dispatch(const Method& found, void* target, symbol* name, long count, const atom* atoms, atom* answer) {
    // A method that takes one value but is sent none gets a blank atom, so `atoms` is not read
    // when the count is 0.
    const atom first = count > 0 ? atoms[0] : atom{};
    const auto call = [&](auto... values) {
        from_method<void(void*, decltype(values)...)>(found.function)(target, values...);
        return true;
    };
    // Gives the method somewhere to write its answer when the caller passed null.
    atom unread{};
    switch (found.code) {
        case takes_nothing: return call();
        case takes_integer: return call(atom_getlong(&first));
        case takes_float: return call(atom_getfloat(&first));
        case takes_symbol: return call(atom_getsym(&first));
        case takes_list: return call(name, count, atoms);
        case takes_list_answers: return call(name, count, atoms, answer ? answer : &unread);
        default: return false;
    }
}

}  // namespace

void* object_new_imp(symbol* name_space, symbol* name, long count, const word* words) {
    const velmclass* type = class_findbyname(name_space, name);
    if (!type || !type->constructor) return nullptr;
    return reinterpret_cast<void*>(callWithWords(type->constructor, padded(count, words)));
}

word object_method_imp(void* target, symbol* name, long count, const word* words) {
    const method function = object_getmethod(target, name);
    return function ? callWithWords(function, padded(count, words), target) : 0;
}

// Tries a method of that name first, then an attribute, which the atoms set, and last the method
// "anything". A method that is found but cannot be dispatched ends in the error, without trying
// the other two. Success means that the method was called; what it returned is dropped.
status object_method_typed(void* target, symbol* name, long count, const atom* atoms, atom* answer) {
    if (!target) return status_failed;
    const Method* found = findMethod(target, name);
    if (!found && class_findattr(&classOf(target), name)) {
        return object_attr_setvalueof(target, name, count, atoms);
    }
    if (!found) found = findMethod(target, gensym("anything"));
    if (found && dispatch(*found, target, name, count, atoms, answer)) return status_ok;
    object_error(target, "%s: doesn't understand \"%s\"", object_classname(target)->name, name->name);
    return status_failed;
}

method object_getmethod(const void* target, symbol* name) {
    const Method* found = findMethod(target, name);
    return found ? found->function : nullptr;
}

method object_method_direct_getmethod(void* target, symbol* name) {
    return object_getmethod(target, name);
}

void* object_method_direct_getobject(void* target, symbol* /*name*/) {
    return target;
}

}  // namespace lumo::velm
