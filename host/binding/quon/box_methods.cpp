/*
 * Answers the host's requests to a box for the description of a port, for its value as a whole and
 * for a preset. The value methods keep no data of their own: they go through the host to the
 * attribute named "value", and so end in its accessors, with its getter, setter and thread rule.
 * They therefore belong only on a class that has this attribute, while the port descriptions do
 * not depend on it.
 */
#include "quon/box_methods.h"

#include <algorithm>
#include <vector>

#include "quon/error.h"
#include "quon/inlet.h"
#include "quon/outlet.h"

namespace lumo::quon {
namespace {

// With the three atoms put in front, a preset line has at most 16, well within the short that
// counts them.
constexpr long most_preset_values = 13;

template <class Port>
void describe(const std::vector<Port*>& ports, long index, char* text) {
    // An index outside the ports leaves the caller's text as it was.
    if (index < 0 || index >= std::ssize(ports)) return;
    velm::strncpy_zero(text, ports[index]->description().c_str(), velm::assist_text_size);
}

void wrapper_method_assist(void* block, void* /*box*/, long kind, long index, char* text) {
    const object_base* owner = box_header::owner_in(block);
    if (!owner) return;
    if (kind == velm::assist_outlet) {
        describe(owner->outlets(), index, text);
    } else {
        describe(owner->inlets(), index, text);
    }
}

velm::status wrapper_method_getvalueof(void* block, long* count, velm::atom** array) {
    return velm::object_attr_getvalueof(block, k_sym_value, count, array);
}

velm::status wrapper_method_setvalueof(void* block, long count, const velm::atom* array) {
    return velm::object_attr_setvalueof(block, k_sym_value, count, array);
}

/// The preset buffer takes over the dictionaries that it is given; those cut off are ours to free.
void free_dictionaries(const atoms& values) {
    for (const atom& value : values) {
        if (value.is_dictionary()) velm::object_free(value.as_object());
    }
}

void wrapper_method_preset(void* block) {
    velm::object* preset_buffer = k_sym__preset.bound();
    if (!preset_buffer) return;

    // Zero and null tell the attribute's getter that there is no array to reuse, so it makes one.
    long count = 0;
    velm::atom* values = nullptr;
    const velm::status result = velm::object_attr_getvalueof(block, k_sym_value, &count, &values);
    const memory_handle<velm::atom> owned(values);
    if (result != velm::status_ok) return;

    // Of 20 values, 13 go into the line and the last 7 are cut off.
    const long kept = std::min(count, most_preset_values);
    if (kept < count) {
        post_error(block, "Too many values to be stored as a preset. Truncating list.");
        free_dictionaries(atoms(values + kept, values + count));
    }
    atoms line{block, velm::object_classname(block), k_sym_value};
    line.append(values, values + kept);
    velm::binbuf_insert(preset_buffer, nullptr, static_cast<short>(line.size()), line.data());
}

}  // namespace

void add_assist_method(velm::velmclass* host_class) {
    velm::class_addmethod(host_class, velm::to_method(wrapper_method_assist), "assist",
                          velm::takes_direct_call);
}

void add_value_methods(velm::velmclass* host_class) {
    using velm::class_addmethod, velm::to_method;
    // Each flag must agree with its function's parameters: the two direct calls take a count and
    // an array, the preset only the block.
    class_addmethod(host_class, to_method(wrapper_method_getvalueof), "getvalueof", velm::takes_direct_call);
    class_addmethod(host_class, to_method(wrapper_method_setvalueof), "setvalueof", velm::takes_direct_call);
    class_addmethod(host_class, to_method(wrapper_method_preset), "preset", velm::takes_nothing);
}

}  // namespace lumo::quon
