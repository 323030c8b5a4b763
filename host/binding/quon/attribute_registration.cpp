/*
 * Describes the attributes of one instance to its host class, and later serves the host's reads
 * and writes of them in the boxes. Registration makes the host attribute first and then attaches
 * properties to it by name. The accessors are bound to no instance: they find the object in the
 * block that they are given, and then the attribute by the name that the host attribute reports,
 * so the same two functions serve every box.
 */
#include "quon/attribute_registration.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "quon/attribute_base.h"
#include "quon/box_methods.h"

namespace lumo::quon {
namespace {

/// The attributes of a user-interface class that the host's styles may set.
constexpr std::string_view attributes_associated_with_styles[] = {
    "fontname",    "fontsize",     "fontface",       "textjustification", "centerjust",        "color",
    "bgcolor",     "bgfillcolor",  "accentcolor",    "gradientcolor",     "textcolor_inverse", "textcolor",
    "bordercolor", "elementcolor", "selectioncolor", "stripecolor",       "patchlinecolor",    "clearcolor"};

// The zeroed colour stands if the lookup fills nothing in. Six decimals are written for each
// component, so a red of 0.5 with an alpha of 1 gives "0.500000 0.000000 0.000000 1.000000".
std::string colour_text(symbol name) {
    velm::colour value{};
    velm::object_parameter_color_get(nullptr, name, &value);
    return std::to_string(value.red) + ' ' + std::to_string(value.green) + ' ' + std::to_string(value.blue) +
           ' ' + std::to_string(value.alpha);
}

/// Gives one host attribute its properties.
class property_writer {
public:
    // Copies neither the attribute nor its properties, so a writer must not outlive its source.
    property_writer(velm::velmclass* host_class, const attribute_base& source)
        : class_(host_class),
          source_(source),
          properties_(source.properties()),
          name_(source.name().c_str()) {}

    void add_label_and_style() const {
        velm::class_attr_addattr_format(class_, name_, "label", k_sym_symbol, 0, "s",
                                        velm::gensym_tr(properties_.title.c_str()));
        if (properties_.style == style::none) return;
        // The style time has no entry in the table, so the lookup can miss and its result must be
        // checked.
        const auto found = style_symbols.find(properties_.style);
        add_text("style", k_sym_symbol, found == style_symbols.end() ? "" : found->second.c_str());
    }

    void add_default() const {
        // The type is asked of the host's attribute and not taken from properties_, so create must
        // have run first.
        const symbol type =
            velm::call_method<velm::symbol*>(velm::class_findattr(class_, source_.name()), symbol("gettype"));
        // With a named colour, default_string goes unused: the colour's present components are
        // written as text, and the name itself is registered with the class.
        if (properties_.colour.empty()) return add_text("default", type, source_.default_string());
        add_text("defaultname", type, colour_text(properties_.colour));
        velm::class_parameter_register_default_color(class_, source_.name(), properties_.colour);
    }

    void add_place_in_inspector() const {
        if (!properties_.category.empty()) add_atom("category", k_sym_symbol, properties_.category);
        // Written even when no order was given, as 0, whereas an empty category is left out.
        add_atom("order", k_sym_long, properties_.order);
    }

    // A symbol attribute with the range fast and slow gets both as quoted choices and the style
    // "enum", written after the style from add_label_and_style. An integer needs the style
    // enumindex for this: with a plain range of 0 and 10 it gets no choices, and neither does a
    // single double.
    void add_choices() const {
        const bool by_name = properties_.type == k_sym_symbol;
        const bool by_index = properties_.type == k_sym_long && properties_.style == style::enumindex;
        const std::string choices = source_.range_string();
        if (choices.empty() || !(by_name || by_index)) return;
        add_text("style", k_sym_symbol, by_name ? "enum" : "enumindex");
        add_text("enumvals", "atom", choices);
    }

    void add_user_interface_properties() const {
        add_text("save", k_sym_long, "1");
        const auto& styled = attributes_associated_with_styles;
        // The table holds string views, so name_ is compared by its characters and not by its
        // address.
        if (std::count(std::begin(styled), std::end(styled), name_)) velm::class_attr_setstyle(class_, name_);
    }

private:
    void add_text(const char* property, symbol type, const std::string& text) const {
        velm::class_attr_addattr_parse(class_, name_, property, type, 0, text.c_str());
    }

    // The atom is handed over as it is, not parsed from text, so a category with a space in it
    // stays one symbol.
    void add_atom(const char* property, symbol type, const atom& value) const {
        velm::class_attr_addattr_atoms(class_, name_, property, type, 0, 1, &value);
    }

    velm::velmclass* class_;
    const attribute_base& source_;
    const attribute_properties& properties_;
    const char* name_;
};

// Null when the block has no object yet or no longer has one, or when the object lacks the
// attribute, so both accessors must check.
attribute_base* attribute_behind(void* block, velm::object* host_attribute) {
    const object_base* owner = box_header::owner_in(block);
    const symbol name = velm::call_method<velm::symbol*>(host_attribute, k_sym_getname);
    return owner ? owner->find_attribute(name.c_str()) : nullptr;
}

}  // namespace

void register_attributes(velm::velmclass* host_class, const object_base& instance) {
    for (const auto& [name, source] : instance.attributes()) {
        // Skipped before create, since the steps below need a host attribute to write to.
        if (source->properties().visibility == visibility::disabled) continue;
        source->create(host_class, quon_attr_getter, quon_attr_setter, false);

        const property_writer properties(host_class, *source);
        properties.add_label_and_style();
        properties.add_default();
        properties.add_place_in_inspector();
        properties.add_choices();
        if (instance.is_ui_class()) properties.add_user_interface_properties();
        if (source->name() == k_sym_value) add_value_methods(host_class);
    }
}

velm::status quon_attr_getter(void* block, velm::object* host_attribute, long* count, velm::atom** array) {
    const attribute_base* source = attribute_behind(block, host_attribute);
    const atoms value = source ? source->get() : atoms{};

    // The caller's array is reused when its count already fits the value. With 4 atoms in it and a
    // value of 2, it is freed and a new one is made for 2. A count of 0 means that there is
    // nothing to free.
    if (*count != std::ssize(value) || !*array) {
        if (*count != 0) velm::sysmem_freeptr(*array);
        const long bytes = std::ssize(value) * static_cast<long>(sizeof(velm::atom));
        *array = value.empty() ? nullptr : static_cast<velm::atom*>(velm::sysmem_newptr(bytes));
        *count = *array ? std::ssize(value) : 0;
    }
    // After a failed allocation the count is 0, so nothing is copied to the null array and the
    // comparison below reports the failure. An empty value has 0 on both sides and succeeds.
    std::copy_n(value.begin(), *count, *array);
    return *count == std::ssize(value) ? velm::status_ok : velm::status_failed;
}

velm::status quon_attr_setter(void* block, velm::object* host_attribute, long count,
                              const velm::atom* array) {
    if (attribute_base* target = attribute_behind(block, host_attribute)) {
        // With notify off the list does not go back to the host, and without an override a
        // read-only attribute keeps its value.
        target->set(atoms::from_host(count, array), false, false);
    }
    return velm::status_ok;
}

}  // namespace lumo::quon
