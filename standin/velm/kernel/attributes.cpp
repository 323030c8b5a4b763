/*
 * Builds attribute objects, files them by name in their class and gives them properties such as a
 * label or a style. An attribute must be in its class before it can be given a property, because
 * the property calls look it up by name first. For a class, properties given as text or through a
 * format string are turned into atoms and end in `class_attr_addattr_atoms`. A property of a
 * single object goes into that object's own state and leaves the class as it was.
 */
#include "kernel/attributes.h"

#include <cstdarg>

#include "kernel/objects.h"

namespace standin {
namespace {

velm::symbol* nameOf(Attribute* attribute) {
    return attribute->name;
}

velm::symbol* typeOf(Attribute* attribute) {
    return attribute->type;
}

velm::velmclass* defineAttributeClass(const char* name, velm::method constructor) {
    return defineClass<Attribute>(
        name, {{"getname", velm::to_method(nameOf)}, {"gettype", velm::to_method(typeOf)}}, constructor);
}

}  // namespace

// Searches with `find`, not the subscript, so that asking for an unknown name adds no empty entry
// to the class.
Attribute* findAttribute(const velm::velmclass* type, const velm::symbol* name) {
    if (!type) return nullptr;
    const auto found = type->attributes.find(name);
    return found == type->attributes.end() ? nullptr : found->second;
}

void addStoredAttribute(velm::velmclass* type, const char* name, const char* valueType, long flags) {
    velm::class_addattr(type,
                        velm::attr_offset_new(name, velm::gensym(valueType), flags, nullptr, nullptr, 0));
}

void registerMatrixAttributeClasses() {
    velm::symbol* nameSpace = velm::gensym("skein");
    // Making an object of this class runs `attr_offset_new`, which returns one whose class is
    // "attribute", not "skn_attr_offset".
    velm::class_register(nameSpace,
                         defineAttributeClass("skn_attr_offset", velm::to_method(velm::attr_offset_new)));
    velm::class_register(nameSpace, defineAttributeClass("skn_attr_offset_array",
                                                         velm::to_method(velm::attr_offset_array_new)));
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

object* attr_offset_new(const char* name, symbol* type, long flags, attribute_getter* getter,
                        attribute_setter* setter, long offset) {
    return attr_offset_array_new(name, type, 0, flags, getter, setter, 0, offset);
}

object* attr_offset_array_new(const char* name, symbol* type, long most, long flags, attribute_getter* getter,
                              attribute_setter* setter, long /*size_offset*/, long /*offset*/) {
    static velmclass* const attributeClass = defineAttributeClass("attribute", nullptr);
    return instantiate<Attribute>(attributeClass, gensym(name), type, most, flags, getter, setter);
}

// Takes over the attribute whatever the outcome: on failure it is freed here, so the caller must
// not touch it afterwards.
status class_addattr(velmclass* type, object* attribute) {
    Owned<Attribute> added(static_cast<Attribute*>(attribute));
    if (!type || !added) return status_failed;
    // The subscript puts in a null entry for a new name, so the size already counts it: with two
    // attributes there, a third makes the size 3 and gets index 2. A name already present keeps
    // its index, and the attribute it had is freed on return.
    Attribute*& entry = type->attributes[added->name];
    const Owned<Attribute> replaced(entry);
    added->index = replaced ? replaced->index : type->attributes.size() - 1;
    entry = added.release();
    return status_ok;
}

status skn_class_addattr(velmclass* type, object* attribute) {
    return class_addattr(type, attribute);
}

status class_time_addattr(velmclass* type, const char* name, const char* title, long flags) {
    addStoredAttribute(type, name, "time", flags);
    return class_attr_addattr_format(type, name, "label", gensym("symbol"), 0, "s", gensym(title));
}

object* class_findattr(velmclass* type, symbol* name) {
    return findAttribute(type, name);
}

// Copies the atoms, so the caller's array may go afterwards. A second property of the same name
// replaces the first.
status class_attr_addattr_atoms(velmclass* type, const char* attribute, const char* property,
                                symbol* property_type, long /*flags*/, long count, const atom* atoms) {
    Attribute* found = findAttribute(type, gensym(attribute));
    if (!found) return status_failed;
    found->properties[property] = {property_type, Atoms(atoms, atoms + count)};
    return status_ok;
}

status class_attr_addattr_parse(velmclass* type, const char* attribute, const char* property,
                                symbol* property_type, long flags, const char* text) {
    const Atoms atoms = parseAtoms(text);
    return class_attr_addattr_atoms(type, attribute, property, property_type, flags, std::ssize(atoms),
                                    atoms.data());
}

status class_attr_addattr_format(velmclass* type, const char* attribute, const char* property,
                                 symbol* property_type, long flags, const char* format, ...) {
    Atoms atoms;
    va_list values;
    va_start(values, format);
    // Each of the three letters takes one argument: "ls" reads a long, then a symbol, so text has
    // to go through `gensym` first. Other characters are skipped and take no argument.
    for (; *format != '\0'; ++format) {
        if (*format == 'l') atoms.emplace_back(va_arg(values, long));
        if (*format == 'd') atoms.emplace_back(va_arg(values, double));
        if (*format == 's') atoms.emplace_back(va_arg(values, symbol*));
    }
    va_end(values);
    return class_attr_addattr_atoms(type, attribute, property, property_type, flags, std::ssize(atoms),
                                    atoms.data());
}

status class_attr_setstyle(velmclass* type, const char* attribute) {
    return class_attr_addattr_parse(type, attribute, "styled", gensym("long"), 0, "1");
}

status object_attr_addattr_parse(void* target, const char* attribute, const char* property,
                                 symbol* /*property_type*/, long /*flags*/, const char* text) {
    if (!target || !findAttribute(&classOf(target), gensym(attribute))) return status_failed;
    // Both names make up the key: property "label" of attribute "gain" is kept as "gain/label".
    stateOf(target).properties[std::string(attribute) + "/" + property] = parseAtoms(text);
    return status_ok;
}

}  // namespace lumo::velm
