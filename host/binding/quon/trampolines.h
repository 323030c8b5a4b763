/*
 * Turns host calls of many C signatures into one form: a message name and a list of atoms. The
 * wrappers pack their arguments and hand them to `call_message`, which finds the box's owner and
 * lets `try_call` run the message. Wrappers that owe the host an answer read it by position from
 * the returned list. The mouse and touch wrappers first gather their arguments in a `ui_event` and
 * send its address.
 */
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <string_view>

#include "quon/object_base.h"
#include "quon/ui_event.h"

/// A trampoline takes one of the host's calls, with the host's own signature, and passes it to a message of
/// the box as a list. Where it reads more atoms than the message's result has, it reads zeros.
namespace lumo::quon {

/// A message's name as a template argument, for the calls in which the host does not pass it.
template <std::size_t size>
struct message_name {
    // The size counts the closing null, so "paint" gives 6 and the copy stays a proper C string,
    // which later converts to a view of 5 characters. The array is public because a type used as a
    // template argument may have no private members.
    constexpr message_name(const char (&literal)[size]) { std::copy_n(literal, size, text); }
    char text[size]{};
};

// A block without an owner yields an empty list, so wrappers with an answer then return zero
// instead of failing.
inline atoms call_message(void* block, std::string_view name, const atoms& list) {
    object_base* owner = box_header::owner_in(block);
    return owner ? owner->try_call(name, list) : atoms{};
}

template <message_name name>
void wrapper_method_zero(void* block) {
    call_message(block, name.text, {});
}

template <message_name name>
void wrapper_method_int(void* block, long value) {
    call_message(block, name.text, {value});
}

template <message_name name>
void wrapper_method_float(void* block, double value) {
    call_message(block, name.text, {value});
}

template <message_name name>
void wrapper_method_ptr(void* block, void* pointer) {
    call_message(block, name.text, {pointer});
}

// The box itself goes first, so the message gets two atoms: the box at 0 and the pointer at 1.
template <message_name name>
void wrapper_method_self_ptr(void* block, void* pointer) {
    call_message(block, name.text, {block, pointer});
}

inline void wrapper_method_paint(void* block, void* view) {
    wrapper_method_self_ptr<"paint">(block, view);
}

inline void wrapper_method_savestate(void* block, void* dictionary) {
    wrapper_method_ptr<"savestate">(block, dictionary);
}

inline void wrapper_method_anything(void* block, velm::symbol* selector, long count,
                                    const velm::atom* array) {
    // The selector becomes the first atom, since the message runs under the name "anything" and
    // could not learn it otherwise: `foo 1 2` arrives as the list foo, 1, 2.
    atoms list{selector};
    const atoms arguments = atoms::from_host(count, array);
    list.append(arguments.begin(), arguments.end());
    call_message(block, "anything", list);
}

inline void wrapper_method_generic(void* block, velm::symbol* selector, long count, const velm::atom* array) {
    call_message(block, symbol(selector).c_str(), atoms::from_host(count, array));
}

// Only the first atom of the result goes back. The message runs even when the host passes no place
// for the answer.
inline void wrapper_method_generic_typed(void* block, velm::symbol* selector, long count,
                                         const velm::atom* array, velm::atom* answer) {
    const atoms result = call_message(block, symbol(selector).c_str(), atoms::from_host(count, array));
    if (answer) *answer = result.at_or_zero(0);
}

/// The message's name comes first, then texts up to a null.
inline void wrapper_method_ellipsis(void* block, const char* name, ...) {
    // Each argument is read as a char pointer, so the caller must end with a null of pointer type;
    // without one the loop would read past the arguments.
    atoms list;
    std::va_list texts;
    va_start(texts, name);
    while (const char* text = va_arg(texts, const char*)) list.push_back(text);
    va_end(texts);
    call_message(block, symbol(name).c_str(), list);
}

inline long wrapper_method_notify(void* block, velm::symbol* name_space, velm::symbol* what, void* sender,
                                  void* data) {
    return call_message(block, "notify", {block, name_space, what, sender, data}).at_or_zero(0).as_integer();
}

inline void wrapper_method_dictionary(void* block, velm::symbol* name) {
    // The lookup takes a share of the dictionary, which is given back when this function ends,
    // also by an exception. A message that needs the dictionary for longer must retain it. If the
    // lookup gives null, nothing is released and the message still runs, with a null pointer.
    const auto release = [](velm::dictionary* share) { velm::dictobj_release(share); };
    const std::unique_ptr<velm::dictionary, decltype(release)> found(
        velm::dictobj_findregistered_retain(name));
    call_message(block, "dictionary", {found.get()});
}

inline void wrapper_method_getplaystate(void* block, long* playing, double* position, long* looping) {
    const atoms result = call_message(block, "getplaystate", {});
    *playing = result.at_or_zero(0).as_integer();
    *position = result.at_or_zero(1).as_float();
    *looping = result.at_or_zero(2).as_integer();
}

inline void* wrapper_method_oksize(void* block, velm::rectangle* bounds) {
    return call_message(block, "oksize", {bounds}).at_or_zero(0).as_object();
}

template <message_name name>
void wrapper_method_self_ptr_long_ptr_long_ptr_long(void* block, void* cord, long kind, void* source,
                                                    long outlet_number, void* destination,
                                                    long inlet_number) {
    call_message(block, name.text, {block, cord, kind, source, outlet_number, destination, inlet_number});
}

template <message_name name>
long wrapper_method_self_ptr_long_long_long(void* block, void* view, long first, long second, long third) {
    return call_message(block, name.text, {block, view, first, second, third}).at_or_zero(0).as_integer();
}

// Fills what mouse and touch events share. The braces zero the rest, so index, details and
// reserved stay 0 unless a caller sets them.
inline ui_event mouse_event(void* block, velm::object* view, velm::point position, long modifiers) {
    ui_event event{};
    event.target = event.box = static_cast<velm::object*>(block);
    event.view = view;
    event.graphics = velm::patcherview_get_jgraphics(view);
    velm::jbox_get_rect_for_view(block, view, &event.bounds);
    event.position = position;
    event.modifiers = static_cast<std::int32_t>(modifiers);
    event.kind = ui_event::mouse;
    return event;
}

template <message_name name>
void wrapper_method_mouse(void* block, velm::object* view, velm::point position, long modifiers) {
    // The list carries the address of this local, so a function that needs the event later must
    // copy it.
    ui_event event = mouse_event(block, view, position, modifiers);
    call_message(block, name.text, {&event});
}

template <message_name name>
void wrapper_method_multitouch(void* block, velm::object* view, const velm::touch_event* touch) {
    ui_event event = mouse_event(block, view, touch->position, touch->modifiers);
    // Replaces the mouse kind set by `mouse_event`. The copy below reads as many details as the
    // event holds, five, so the touch must supply that many.
    event.kind = touch->kind;
    event.index = static_cast<std::int32_t>(touch->index);
    std::copy_n(touch->details, event.details.size(), event.details.begin());
    call_message(block, name.text, {&event});
}

inline void wrapper_method_mousewheel(void* block, velm::object* view, velm::point position, long modifiers,
                                      double x_increment, double y_increment) {
    ui_event event = mouse_event(block, view, position, modifiers);
    // The increments have no field in the event, so they follow it as atoms 1 and 2.
    call_message(block, "mousewheel", {&event, x_increment, y_increment});
}

}  // namespace lumo::quon
