#pragma once

#include <map>
#include <optional>
#include <string>

#include "kernel/values.h"

namespace standin {

/// A host attribute object.
struct Attribute : velm::object {
    struct Property {
        velm::symbol* type;
        Atoms atoms;
    };

    velm::symbol* name;
    velm::symbol* type;
    long most;  ///< The longest list; 0 unless it is a list attribute.
    long flags;
    velm::attribute_getter* getter;
    velm::attribute_setter* setter;
    size_t index = 0;  ///< Its place among the attributes of its class.
    std::map<std::string, Property> properties = {};
};

/// [real-time] Null when the class is null or has no such attribute.
Attribute* findAttribute(const velm::velmclass* type, const velm::symbol* name);

/// [main] Gives a class an attribute whose value the host keeps.
void addStoredAttribute(velm::velmclass* type, const char* name, const char* valueType, long flags = 0);

/// [any] An attribute's value; nothing when it cannot be read.
std::optional<OwnedAtoms> readAttribute(void* object, velm::symbol* name);

/// [any] Gives a new object all that `object_attr_touch` needs, so that it need not allocate.
void prepareTouches(void* object);

/// [any] What the attribute's getter gave when the attribute was last touched: the host reads a touched
/// attribute at once, on the touching thread. Empty before the first touch; objects are not kept.
Atoms valueReadOnTouch(void* object, velm::symbol* name);

/// [main] Registers the attribute classes of the name space "skein".
void registerMatrixAttributeClasses();

}  // namespace standin
