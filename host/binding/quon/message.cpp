/*
 * Settles a message's host name and call type at construction, then decides for each call where
 * the handler runs. A call that may run on the current thread does so at once and returns the
 * handler's result. Another is stored in `waiting_`, and a deferred host call that carries only
 * the lifeline's address takes it out again on the main thread.
 */
#include "quon/message.h"

#include <algorithm>
#include <string_view>

namespace lumo::quon {
namespace {

struct alias {
    std::string_view declared;
    const char* host_name;
    message_type type;
};

constexpr alias aliases[] = {
    {"integer", "int", velm::takes_integer},
    {"number", "float", velm::takes_float},
};

constexpr std::string_view host_internal_names[] = {
    "dblclick",        "dsp64",           "dspsetup",  "edclose",        "fileusage",        "sknclass_setup",
    "velmclass_setup", "velmob_setup",    "mop_setup", "notify",         "okclose",          "oksize",
    "paint",           "patchlineupdate", "savestate", "setup",          "mouseenter",       "mouseleave",
    "mousedown",       "mouseup",         "mousemove", "mousedragdelta", "mousedoubleclick", "mousewheel",
    "focusgained",     "focuslost",       "loadbang"};

constexpr std::string_view names_with_a_touch_form[] = {"mouseenter", "mousemove", "mousedown",
                                                        "mousedrag",  "mouseup",   "mouseleave"};

template <class Names>
bool contains(const Names& names, std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

message_base::message_base(object_base& owner, const std::string& name, handler function,
                           quon::description text, message_type type)
    : owner_(owner), handler_(std::move(function)), type_(type), name_(name), description_(std::move(text)) {
    // A matching alias overrides the type that was passed in: "integer" declared with `takes_list`
    // becomes "int" with `takes_integer`.
    for (const alias& row : aliases) {
        if (name != row.declared) continue;
        name_ = row.host_name;
        type_ = row.type;
    }
    // This and the next test look at the declared name, not at `name_`. In a class tagged
    // "multitouch", "mousedown" therefore becomes "mt_mousedown" and still takes direct calls.
    if (contains(host_internal_names, name)) type_ = velm::takes_direct_call;
    if (contains(names_with_a_touch_form, name) && contains(owner.tags(), "multitouch")) name_ = "mt_" + name;
    // The owner files the message under `name_`, so the name must be final by now.
    owner.enter(name_, *this);
}

int message_base::resolve_inlet(int inlet_number) const {
    velm::object* box = owner_.host_object();
    // Without a host box `no_inlet` is passed on as it is, so a handler may receive it.
    if (inlet_number != no_inlet || !box) return inlet_number;
    return owner_.inlets().size() > 1 ? static_cast<int>(velm::proxy_getinlet(box)) : 0;
}

bool message_base::runs_here() const {
    return owner_.is_assumed_threadsafe() || velm::systhread_ismainthread();
}

waiting_list message_base::waiting_copy(const atoms& list) const {
    // The object atoms of a direct call may point to anything, so they cannot be searched for dictionaries.
    return type_ == velm::takes_direct_call ? waiting_list{list, {}}
                                            : waiting_list::keeping_dictionaries(list);
}

atoms message<threadsafe::any_thread>::operator()(const atoms& list, int inlet_number) {
    return run(list, resolve_inlet(inlet_number));
}

atoms message<threadsafe::any_thread>::operator()(const atom& value, int inlet_number) {
    return run({value}, inlet_number);
}

template <waiting kept>
atoms message<threadsafe::as_owner, kept>::operator()(const atoms& list, int inlet_number) {
    // Resolved before the call can be deferred, because by the time of the replay the host's
    // current message would be a different one.
    inlet_number = resolve_inlet(inlet_number);
    if (runs_here()) {
        // Comes before the handler runs, so that a newer call arriving from another thread
        // meanwhile is kept and not discarded with the older one.
        waiting_.overtake();
        return run(list, inlet_number);
    }
    // The call names no object for the host: it may come after the message has gone, and finds nothing.
    if (waiting_.keep({waiting_copy(list), inlet_number})) {
        // With `every_call` each kept call gets its own deferred call. With `latest_call` three
        // calls in a row before any replay ask for just one, which then finds the third.
        const lifeline::address_atoms address = lifeline_.address();
        velm::defer(nullptr, defer_callback, nullptr, lifeline::address_size, address.data());
    }
    return {};
}

template <waiting kept>
atoms message<threadsafe::as_owner, kept>::operator()(const atom& value, int inlet_number) {
    // Goes through the list form, so a single value also has its inlet resolved and may be
    // deferred.
    return (*this)(atoms{value}, inlet_number);
}

template <waiting kept>
void message<threadsafe::as_owner, kept>::defer_callback(void*, velm::symbol*, short count,
                                                         const velm::atom* atoms) {
    lifeline::reach<message>(count, atoms, [](message& self) {
        // With `latest_call` the slot may already have been emptied by a call that ran on the main
        // thread in between.
        if (deferred_message call; self.waiting_.take(call)) self.run(call.arguments.list, call.inlet_number);
    });
}

// The header declares these two as extern and the bodies are defined here, so a further `waiting`
// value needs a line in both places.
template class message<threadsafe::as_owner, waiting::every_call>;
template class message<threadsafe::as_owner, waiting::latest_call>;

}  // namespace lumo::quon
