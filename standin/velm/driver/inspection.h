#pragma once

#include <map>
#include <optional>
#include <string>

#include "kernel/values.h"

namespace standin {

/// The host's own properties are "styled" (`class_attr_setstyle`) and "defaultcolor".
struct AttributeInfo {
    std::string type;
    long flags = 0;
    long most = 0;  ///< The longest list; 0 unless it is a list attribute.
    std::map<std::string, Atoms> properties;
    std::map<std::string, std::string> propertyTypes;
};

struct ClassInfo {
    long size = 0;
    bool processesSignals = false;
    std::map<std::string, long> methods;  ///< With their type codes.
    std::map<std::string, AttributeInfo> attributes;
    std::map<long, Atoms> parameterInfo;  ///< By kind.
};

/// What the host has been told about a class, as its inspector would show it.
std::optional<ClassInfo> describeClass(const std::string& name, const std::string& nameSpace = "box");

/// A box in the host's parameter system.
struct ParameterSettings {
    long kind = 0;
    long flags = 0;
    long initialEditable = 0;
    std::map<std::string, Atoms> properties;  ///< Under "attribute/property".
};

/// Nothing until the box has called `object_parameter_init_flags`.
std::optional<ParameterSettings> describeParameter(void* box);

}  // namespace standin
