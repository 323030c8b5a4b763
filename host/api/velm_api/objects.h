#pragma once

#include <array>

#include "velm_api/records.h"

namespace lumo::velm {

/// How the host calls a method. Every method takes the object first; the rest is given here.
enum type_code : long {
    takes_nothing = 0,        ///< ()
    takes_integer = 1,        ///< (long)
    takes_float = 2,          ///< (double)
    takes_symbol = 3,         ///< (symbol*)
    takes_list = 8,           ///< (symbol* selector, long count, const atom* atoms)
    takes_direct_call = 9,    ///< A signature of its own. Cannot be reached as an ordinary message.
    takes_list_answers = 14,  ///< (symbol* selector, long count, const atom* atoms, atom* answer)
    takes_texts = 69,         ///< (const char* name, further texts up to a null...), as a direct call
};

/// The plug-in's entry point, which the host calls on the main thread after loading it.
using entry_point = void(void* resources);

/// [main] Makes a class whose instances take `size` bytes, the `object` header included.
/// With `takes_list` the constructor is `void*(symbol* name, long count, const atom* atoms)`; with
/// `takes_direct_call` it gets the words of `object_new_imp`. The destructor is `void(void* object)`.
/// Either may be null. `menu` is not used.
VELM_API velmclass* class_new(const char* name, method constructor, method destructor, long size, method menu,
                              long constructor_type);

/// [main] Adds or replaces a method. A class is complete before its first instance is made.
VELM_API status class_addmethod(velmclass* type, method function, const char* name, long code);

/// [main] Enters the class in a name space, "box" or "nobox". Fails when the name is taken.
VELM_API status class_register(symbol* name_space, velmclass* type);

/// [main] The class registered under that name, or null.
VELM_API velmclass* class_findbyname(symbol* name_space, symbol* name);

/// [any] A block for one instance, zeroed behind its header and aligned to 64 bytes. Null without a class.
VELM_API void* object_alloc(velmclass* type);

/// [main] Frees an object; null is ignored. Clients hear "free"; the object's attachments end, and a
/// notification that is delivered to it on another thread is waited for; the class's destructor runs; the
/// block is released. Waiting `defer` and `schedulef` calls that name it are not dropped. A constructor that
/// fails frees its block this way too, so the destructor must cope with a block that is still zeroed. [any]
/// for a dictionary.
VELM_API status object_free(void* target);

/// [real-time] The name of the object's class; the empty symbol for null.
VELM_API symbol* object_classname(const void* target);
/// [real-time] Nonzero when the object is of the class of that name.
VELM_API long object_classname_compare(const void* target, symbol* name);

/// The most words that a direct call carries.
constexpr long max_words = 8;

/// [main] Calls the constructor of a registered class with the words; null when there is no such class or
/// the constructor gives none. The caller owns the object.
VELM_API void* object_new_imp(symbol* name_space, symbol* name, long count, const word* words);

/// [real-time] Calls a method directly, with the words behind the object. Gives 0 when the object is null
/// or has no such method; the result means nothing when the method returns nothing.
VELM_API word object_method_imp(void* target, symbol* name, long count, const word* words);

/// [any] Sends an ordinary message on the calling thread: to the method of that name, by its type code; else
/// to the attribute of that name; else to the method "anything". Fails, with a console error, when there
/// is none of them or the method takes direct calls. `answer` may be null.
VELM_API status object_method_typed(void* target, symbol* name, long count, const atom* atoms, atom* answer);

/// [real-time] The function behind a method, or null. Null is tolerated as the object.
VELM_API method object_getmethod(const void* target, symbol* name);

/// [real-time] The function behind a method, and the object to call it with, for a call with its own types.
VELM_API method object_method_direct_getmethod(void* target, symbol* name);
VELM_API void* object_method_direct_getobject(void* target, symbol* name);

/// The "notify" method of a client, of type `takes_direct_call`.
using notify_method = long(void* client, symbol* name_space, symbol* message, void* sender, void* data);

/// [any] Registers `sender` in the name space and makes `client` hear its notifications. Attaching twice
/// counts once. The attachment ends when either is freed. Fails when either is null.
VELM_API status object_attach_byptr_register(void* client, void* sender, symbol* name_space);
/// [any] Fails when there is no such attachment.
VELM_API status object_detach_byptr(void* client, void* sender);
/// [any] Calls "notify" of every client of `sender`, on the calling thread. `data` stays the caller's.
VELM_API status object_notify(void* sender, symbol* message, void* data);

/// Flag of `object_obex_storeflags`: the value is only referred to. Without it, `target` owns the value.
constexpr long store_reference = 1;

/// [main] Stores an object under a key of `target`.
VELM_API status object_obex_storeflags(void* target, symbol* key, object* value, long flags);

/// `object_new_imp` with integers and pointers as they come.
template <class... Values>
void* new_object(symbol* name_space, symbol* name, Values... values) {
    static_assert(sizeof...(values) <= max_words);
    const std::array<word, sizeof...(values)> words{to_word(values)...};
    return object_new_imp(name_space, name, sizeof...(values), words.data());
}

/// `object_method_imp` with integers and pointers as they come, and the result as an integer or a pointer.
template <class Result = word, class... Values>
Result call_method(void* target, symbol* name, Values... values) {
    static_assert(sizeof...(values) <= max_words);
    const std::array<word, sizeof...(values)> words{to_word(values)...};
    const word result = object_method_imp(target, name, sizeof...(values), words.data());
    if constexpr (std::is_pointer_v<Result>) {
        return reinterpret_cast<Result>(result);
    } else {
        return static_cast<Result>(result);
    }
}

// Objects that the host binds to symbols:
//   "velm"     the running application. Long attribute "islib".
//   "#P"       the patcher, while a box is being made. Direct calls: "isinstave"() is nonzero in the
//              DAW-hosted edition; "getplugdevice"(object** device) writes the device, if there is one.
//   "#D"       the dictionary of the box being made, if it has one. It outlives the box.
//   "_preset"  the preset buffer, while the host sends "preset".

}  // namespace lumo::velm
