/*
 * Keeps what the parameter system knows of a box and its class: a settings object with long
 * attributes that the box itself owns, the atoms set for each kind of information, and a short
 * table of named colours. The init call makes the settings, stores them in the box under one fixed
 * key, fills them and shows them to the box; the lookup finds them again by the same key.
 */
#include "kernel/parameter_system.h"

#include <string_view>

#include "kernel/attributes.h"
#include "kernel/objects.h"

namespace standin {
namespace {

constexpr const char* kSettingsKey = "parameter";

constexpr struct {
    std::string_view name;
    velm::colour colour;
} kColours[] = {
    {"background", {0.125, 0.125, 0.25, 1}},
    {"text", {1, 1, 1, 1}},
    {"accent", {1, 0.5, 0.25, 1}},
};

velm::velmclass* defineSettingsClass() {
    velm::velmclass* type = defineClass<velm::object>("parameter");
    for (const char* name :
         {"parameter_kind", "parameter_flags", "parameter_initial", "parameter_initial_enable",
          "parameter_initial_editable", "parameter_invisible"}) {
        addStoredAttribute(type, name, "long");
    }
    return type;
}

}  // namespace

// An absent key adds an empty entry to the box's map and gives null, so even this lookup writes.
void* parameterSettingsOf(const void* box) {
    return stateOf(box).owned[velm::gensym(kSettingsKey)].get();
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

status object_parameter_init_flags(void* target, long kind, long flags) {
    if (!target) return status_failed;
    static velmclass* const type = defineSettingsClass();
    auto* settings = static_cast<object*>(object_alloc(type));
    object_obex_storeflags(target, gensym(kSettingsKey), settings, 0);
    object_attr_setlong(settings, gensym("parameter_kind"), kind);
    object_attr_setlong(settings, gensym("parameter_flags"), flags);
    object_attr_setlong(settings, gensym("parameter_initial_editable"), 1);
    // This comes last, so that the box finds the kind and flags already set and its own changes
    // are not overwritten.
    call_method(target, gensym("parameter_attr_override"), settings);
    return status_ok;
}

status class_parameter_setinfo(velmclass* type, long kind, long count, const atom* atoms) {
    if (!type) return status_failed;
    // Setting the same kind again replaces its earlier atoms.
    type->parameterInfo[kind].assign(atoms, atoms + count);
    return status_ok;
}

// Compares names as text. An unknown name fails but still leaves opaque black in the result.
status object_parameter_color_get(void* /*owner*/, symbol* name, colour* result) {
    *result = {0, 0, 0, 1};
    for (const auto& named : kColours) {
        if (named.name != name->name) continue;
        *result = named.colour;
        return status_ok;
    }
    return status_failed;
}

status class_parameter_register_default_color(velmclass* type, symbol* attribute, symbol* name) {
    return class_attr_addattr_format(type, attribute->name, "defaultcolor", gensym("symbol"), 0, "s", name);
}

}  // namespace lumo::velm
