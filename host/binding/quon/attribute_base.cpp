/*
 * Carries a value from a set into the attribute's store, and builds the host's attribute object
 * for it. A set goes either by way of the host, whose setter comes back here without notifying, or
 * straight to the thread helper. The helper runs apply, at once or later on the main thread, and
 * apply runs the setter and stores what it gives, so a setter sees a new value before it is
 * stored. Creation for the host is a separate path that changes nothing in the attribute.
 */
#include "quon/attribute_base.h"

#include "quon/error.h"
#include "quon/registration_state.h"

namespace lumo::quon {
namespace {

constexpr long most_list_elements = 65535;
constexpr long skein_flags = 134479872;
constexpr long read_only_flags = velm::attribute_hidden | velm::attribute_read_only;

long hidden_flag(const attribute_properties& properties) {
    return properties.visibility == visibility::hidden ? velm::attribute_hidden : 0;
}

}  // namespace

// The lambda keeps this, so the attribute must stay where it was built, and helper_ comes last
// because its callback uses the members before it. No setter runs here: apply needs the virtual
// functions of the derived class, which calls set_default once its value and options are in place.
attribute_base::attribute_base(object_base& owner, attribute_properties properties, threadsafe thread_rule,
                               atoms default_value)
    : owner_(owner),
      properties_(std::move(properties)),
      default_(default_value.begin(), default_value.end()),
      helper_(owner, thread_rule, [this](const atoms& list) { apply(list); }) {
    owner.enter(name(), *this);
}

void attribute_base::set(const atoms& list, bool notify, bool override_readonly) {
    if (properties_.readonly && !override_readonly) return;

    // The host refuses to set a read-only attribute, so an override must not go by way of it.
    if (notify && this_class && !properties_.readonly) {
        // The host's setter calls set again with notify off, which takes the other branch and ends
        // the round.
        velm::object_attr_setvalueof(owner_.host_object(), name(), std::ssize(list), list.data());
    } else {
        helper_.set(list);
    }
    if (name() == k_sym_value) velm::object_notify(owner_.host_object(), k_sym_modified, nullptr);
}

attribute_base& attribute_base::operator=(const atoms& list) {
    set(list);
    return *this;
}

// Take an int attribute that leaves repetitions out, with the default 5: the constructor's 5 finds
// was_applied_ false and reaches the setter, a second 5 is dropped, and a 6 goes through. An empty
// list skips the comparison, which needs an atom to read, but still reaches the setter.
void attribute_base::apply(const atoms& list) {
    // The default is no repetition, although it is stored already.
    if (was_applied_.exchange(true) && !list.empty() && is_unwanted_repetition(list)) return;

    const atoms result = setter_ ? setter_(list, no_inlet) : list;
    // An empty vector as the default ends here when there is no setter, and size_ stays 0.
    if (result.empty()) return;
    store(result);
    if (properties_.is_list) size_ = result.size();
}

std::string attribute_base::default_string() const {
    long size = 0;
    char* text = nullptr;
    const velm::status result =
        velm::atom_gettext(std::ssize(default_), default_.data(), &size, &text, velm::text_unquoted);
    // Taken into the handle before the status is checked, so that both ways out release the
    // buffer.
    const memory_handle<char> owned(text);
    if (result == velm::status_ok) return text ? text : "";
    post_error(nullptr, "problem geting text from atoms");
    return {};
}

velm::status attribute_base::create(velm::velmclass* host_class, velm::attribute_getter* host_getter,
                                    velm::attribute_setter* host_setter, bool for_skein) const {
    velm::status result = velm::status_ok;
    if (properties_.style == style::time) {
        result = velm::class_time_addattr(host_class, name().c_str(), properties_.title.c_str(),
                                          hidden_flag(properties_));
    } else {
        const auto add = for_skein ? velm::skn_class_addattr : velm::class_addattr;
        result = add(host_class, new_host_attribute(host_getter, host_setter, for_skein));
    }
    // Must follow the add above, since the property is attached by name to an attribute of the
    // class.
    if (properties_.visibility == visibility::hidden) {
        velm::class_attr_addattr_parse(host_class, name().c_str(), "invisible", k_sym_long, 1, "1");
    }
    return result;
}

velm::object* attribute_base::new_host_attribute(velm::attribute_getter* host_getter,
                                                 velm::attribute_setter* host_setter, bool for_skein) const {
    const char* text = name().c_str();
    velm::symbol* type = properties_.type;
    if (!for_skein) {
        // A read-only attribute is hidden as well, whatever its visibility, because
        // read_only_flags holds both bits.
        const long flags = properties_.readonly ? read_only_flags : hidden_flag(properties_);
        if (!properties_.is_list) {
            return velm::attr_offset_new(text, type, flags, host_getter, host_setter, 0);
        }
        return velm::attr_offset_array_new(text, type, most_list_elements, flags, host_getter, host_setter,
                                           size_offset(), 0);
    }

    const symbol skein("skein");
    const long flags = skein_flags | (properties_.readonly ? read_only_flags : 0);
    return static_cast<velm::object*>(properties_.is_list
                                          ? velm::new_object(skein, symbol("skn_attr_offset_array"), text,
                                                             type, most_list_elements, flags, host_getter,
                                                             host_setter, size_offset(), 0)
                                          : velm::new_object(skein, symbol("skn_attr_offset"), text, type,
                                                             flags, host_getter, host_setter, 0));
}

/// Counted from the start of the object, since the instance that is registered has no block around it.
long attribute_base::size_offset() const {
    return velm::to_word(&size_) - velm::to_word(&owner_);
}

}  // namespace lumo::quon
