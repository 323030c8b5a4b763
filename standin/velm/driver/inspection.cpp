/*
 * Copies what the host has recorded about classes and parameters into value structs. describeClass
 * finds a class by namespace and name and has describe convert each attribute, while
 * describeParameter reads the settings object that belongs to a box. Both return nothing when the
 * lookup finds nothing.
 */
#include "driver/inspection.h"

#include "kernel/attributes.h"
#include "kernel/objects.h"
#include "kernel/parameter_system.h"

namespace standin {
namespace {

AttributeInfo describe(const Attribute& attribute) {
    AttributeInfo info{attribute.type->name, attribute.flags, attribute.most, {}, {}};
    for (const auto& [name, property] : attribute.properties) {
        info.properties[name] = property.atoms;
        // A property without a type gets an empty type name, so both maps have the same keys.
        info.propertyTypes[name] = property.type ? property.type->name : "";
    }
    return info;
}

}  // namespace

std::optional<ClassInfo> describeClass(const std::string& name, const std::string& nameSpace) {
    const velm::velmclass* type = velm::class_findbyname(intern(nameSpace), intern(name));
    if (!type) return std::nullopt;
    // Methods and attributes start empty and are filled below, because their keys change from
    // symbols to strings.
    ClassInfo info{type->size, type->processesSignals, {}, {}, type->parameterInfo};
    for (const auto& [symbol, method] : type->methods) info.methods[symbol->name] = method.code;
    for (const auto& [symbol, attribute] : type->attributes) {
        info.attributes[symbol->name] = describe(*attribute);
    }
    return info;
}

std::optional<ParameterSettings> describeParameter(void* box) {
    void* settings = parameterSettingsOf(box);
    if (!settings) return std::nullopt;
    // Reads go through the attribute functions, so a setting that cannot be read comes out as 0.
    const auto read = [settings](const char* name) {
        return velm::object_attr_getlong(settings, velm::gensym(name));
    };
    return ParameterSettings{read("parameter_kind"), read("parameter_flags"),
                             read("parameter_initial_editable"), stateOf(settings).properties};
}

}  // namespace standin
