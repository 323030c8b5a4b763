/*
 * Turns the messages that an instance declares into methods of the host class. Each message is
 * first looked up by name in a table of names the host knows; when there is no row for it, its
 * type code picks one of the generic trampolines. Either way the result is a `host_method`, which
 * is registered unless its trampoline is null. Two more methods may follow the loop over the
 * messages, so the instance must have entered all its messages before it is passed in.
 */
#include "quon/message_methods.h"

#include <string_view>

#include "quon/message.h"
#include "quon/trampolines.h"

namespace lumo::quon {
namespace {

using velm::to_method;

// One registration: the name and type code given to the host, and the function it calls. A row
// that leaves out `message_name` gets `name` there, so it is found under the host's own word. Only
// pointers are kept, so the texts must outlive the value.
struct host_method {
    const char* name;
    velm::type_code type;
    velm::method trampoline;          ///< Null for a message that only the framework calls.
    const char* message_name = name;  ///< Differs where the host has another word for it.
};

constexpr velm::type_code direct = velm::takes_direct_call;

/// The host method of a message whose name means something to the host; else null.
const host_method* find_named_method(std::string_view message_name) {
    // The rows with a null trampoline must stay: without them "dspsetup" would fall through to a
    // generic trampoline and the host could call it. The "savestate" row is found under that name
    // but registered as "appendtodictionary".
    static const host_method methods[] = {
        {"bang", velm::takes_nothing, to_method(wrapper_method_zero<"bang">)},
        {"dblclick", direct, to_method(wrapper_method_zero<"dblclick">)},
        {"okclose", direct, to_method(wrapper_method_zero<"okclose">)},
        {"edclose", direct, to_method(wrapper_method_zero<"edclose">)},
        {"loadbang", direct, to_method(wrapper_method_zero<"loadbang">)},
        {"dspstate", direct, to_method(wrapper_method_int<"dspstate">)},
        {"anything", velm::takes_list, to_method(wrapper_method_anything)},
        {"int", velm::takes_integer, to_method(wrapper_method_int<"int">)},
        {"float", velm::takes_float, to_method(wrapper_method_float<"float">)},
        {"getplaystate", direct, to_method(wrapper_method_getplaystate)},
        {"dictionary", velm::takes_symbol, to_method(wrapper_method_dictionary)},
        {"notify", direct, to_method(wrapper_method_notify)},
        {"patchlineupdate", direct,
         to_method(wrapper_method_self_ptr_long_ptr_long_ptr_long<"patchlineupdate">)},
        {"fileusage", direct, to_method(wrapper_method_ptr<"fileusage">)},
        {"paint", direct, to_method(wrapper_method_paint)},
        {"focusgained", direct, to_method(wrapper_method_self_ptr<"focusgained">)},
        {"focuslost", direct, to_method(wrapper_method_self_ptr<"focuslost">)},
        {"mouseenter", direct, to_method(wrapper_method_mouse<"mouseenter">)},
        {"mouseleave", direct, to_method(wrapper_method_mouse<"mouseleave">)},
        {"mousedown", direct, to_method(wrapper_method_mouse<"mousedown">)},
        {"mouseup", direct, to_method(wrapper_method_mouse<"mouseup">)},
        {"mousemove", direct, to_method(wrapper_method_mouse<"mousemove">)},
        {"mousedrag", direct, to_method(wrapper_method_mouse<"mousedrag">)},
        {"mousedragdelta", direct, to_method(wrapper_method_mouse<"mousedragdelta">)},
        {"mousedoubleclick", direct, to_method(wrapper_method_mouse<"mousedoubleclick">)},
        {"mt_mouseenter", direct, to_method(wrapper_method_multitouch<"mt_mouseenter">)},
        {"mt_mouseleave", direct, to_method(wrapper_method_multitouch<"mt_mouseleave">)},
        {"mt_mousedown", direct, to_method(wrapper_method_multitouch<"mt_mousedown">)},
        {"mt_mouseup", direct, to_method(wrapper_method_multitouch<"mt_mouseup">)},
        {"mt_mousemove", direct, to_method(wrapper_method_multitouch<"mt_mousemove">)},
        {"mt_mousedrag", direct, to_method(wrapper_method_multitouch<"mt_mousedrag">)},
        {"oksize", direct, to_method(wrapper_method_oksize)},
        {"key", direct, to_method(wrapper_method_self_ptr_long_long_long<"key">)},
        {"dspsetup", direct, nullptr},
        {"velmclass_setup", direct, nullptr},
        {"appendtodictionary", direct, to_method(wrapper_method_savestate), "savestate"},
        {"mousewheel", direct, to_method(wrapper_method_mousewheel)},
    };
    for (const host_method& row : methods) {
        if (message_name == row.message_name) return &row;
    }
    return nullptr;
}

host_method host_method_for(const message_base& source) {
    const char* name = source.name().c_str();
    // A row wins over the message's own type code, so a message named "int" is registered with
    // `takes_integer` whatever `source.type()` gives.
    if (const host_method* named = find_named_method(name)) return *named;

    // For names without a row. `takes_texts` is registered as a direct call, while
    // `takes_list_answers` keeps its code. A message "gain" of type `takes_integer` ends in the
    // default and is registered as `takes_list`.
    switch (source.type()) {
        case velm::takes_texts: return {name, direct, to_method(wrapper_method_ellipsis)};
        case velm::takes_list_answers: return {name, source.type(), to_method(wrapper_method_generic_typed)};
        case direct: return {name, direct, to_method(wrapper_method_generic)};
        // Under any other code the host would pass a number where the trampoline reads a selector.
        default: return {name, velm::takes_list, to_method(wrapper_method_generic)};
    }
}

void add(velm::velmclass* host_class, const host_method& method) {
    if (method.trampoline) velm::class_addmethod(host_class, method.trampoline, method.name, method.type);
}

}  // namespace

void add_message_methods(velm::velmclass* host_class, const object_base& instance) {
    for (const auto& [name, source] : instance.messages()) add(host_class, host_method_for(*source));

    // A declared "notify" was already added by the loop. The look-up can be dereferenced because
    // the table has a row of that name.
    if (instance.is_ui_class() && !instance.find_message("notify")) {
        add(host_class, *find_named_method("notify"));
    }
    // For a class with only "float", the host's integer 5 arrives at the integer trampoline, which
    // is instantiated with the message name "float". A declared "int" keeps its own method from
    // the loop.
    if (instance.find_message("float") && !instance.find_message("int")) {
        add(host_class, {"int", velm::takes_integer, to_method(wrapper_method_int<"float">)});
    }
}

}  // namespace lumo::quon
