#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// Reads an attribute. `*atoms` comes in null, or as a `sysmem_newptr` array of `*count` atoms that the
/// getter may reuse or replace. The array that goes out, and every dictionary in it, is the caller's.
using attribute_getter = status(void* target, object* attribute, long* count, atom** atoms);

/// Writes an attribute. The atoms, and any dictionary among them, stay the caller's and may be freed as
/// soon as the setter returns; see `dictionary_retain`.
using attribute_setter = status(void* target, object* attribute, long count, const atom* atoms);

constexpr long attribute_read_only = 2;  ///< The host refuses to set it.
constexpr long attribute_hidden = 512;   ///< The host does not list it.

/// [main] Makes an attribute object, to be given to `class_addattr`. It answers the direct calls "getname"
/// and "gettype" with symbols, [real-time]. The host keeps the value itself where an accessor is null.
/// The offsets are not used.
VELM_API object* attr_offset_new(const char* name, symbol* type, long flags, attribute_getter* getter,
                                 attribute_setter* setter, long offset);
/// [main] The same for a list; a set is cut to `most` atoms.
VELM_API object* attr_offset_array_new(const char* name, symbol* type, long most, long flags,
                                       attribute_getter* getter, attribute_setter* setter, long size_offset,
                                       long offset);

/// [main] Adds an attribute object to a class, which owns it from then on.
VELM_API status class_addattr(velmclass* type, object* attribute);

/// [main] The same for matrix classes. Their attribute objects come from `object_new_imp` in the name space
/// "skein": class "skn_attr_offset" with the arguments of `attr_offset_new`, or "skn_attr_offset_array"
/// with those of `attr_offset_array_new`.
VELM_API status skn_class_addattr(velmclass* type, object* attribute);

/// [main] Adds an attribute of type "time", whose value the host keeps.
VELM_API status class_time_addattr(velmclass* type, const char* name, const char* title, long flags);

/// [real-time] The class's attribute object of that name, or null. It stays the class's.
VELM_API object* class_findattr(velmclass* type, symbol* name);

/// [main] Each gives an attribute a property ("label", "default"...), replacing an earlier one of that name,
/// and fails when the class has no such attribute. `parse` splits the text into atoms at blanks; a part in
/// double quotes is one symbol. `format` takes one value for each letter: "l" a long, "d" a double,
/// "s" a `symbol*`.
VELM_API status class_attr_addattr_atoms(velmclass* type, const char* attribute, const char* property,
                                         symbol* property_type, long flags, long count, const atom* atoms);
VELM_API status class_attr_addattr_parse(velmclass* type, const char* attribute, const char* property,
                                         symbol* property_type, long flags, const char* text);
VELM_API status class_attr_addattr_format(velmclass* type, const char* attribute, const char* property,
                                          symbol* property_type, long flags, const char* format, ...);
/// [main] Marks an attribute as one that the host's styles may set.
VELM_API status class_attr_setstyle(velmclass* type, const char* attribute);
/// [main] As `class_attr_addattr_parse`, for one object alone.
VELM_API status object_attr_addattr_parse(void* target, const char* attribute, const char* property,
                                          symbol* property_type, long flags, const char* text);

/// [any] Runs the attribute's getter on the calling thread; `*count` and `*atoms` come in as 0 and null.
/// The caller frees the array with `sysmem_freeptr`, and each dictionary in it (such as the one that a
/// "value" attribute gives) with `object_free`, or hands that on to `binbuf_insert`.
VELM_API status object_attr_getvalueof(void* target, symbol* name, long* count, atom** atoms);
/// [any] The first atom of the value as an integer; 0 when there is none.
VELM_API long object_attr_getlong(void* target, symbol* name);

/// [any] Each runs the attribute's setter on the calling thread, and fails for a null object and for an
/// unknown or read-only attribute. [real-time] when the setter is.
VELM_API status object_attr_setvalueof(void* target, symbol* name, long count, const atom* atoms);
VELM_API status object_attr_setlong(void* target, symbol* name, long value);
VELM_API status object_attr_setfloat(void* target, symbol* name, double value);
VELM_API status object_attr_setsym(void* target, symbol* name, symbol* value);

/// [real-time] Says that an attribute's value has changed. The host reads it at once through its getter, on
/// the calling thread, as a listener would; so a getter gives the new value by then. Later, on the main
/// thread and once however often it was said, the object's clients hear "attr_modified" with the attribute
/// object as data.
VELM_API status object_attr_touch(void* target, symbol* name);

/// [any] The number of atoms before the first symbol that begins with "@".
VELM_API long attr_args_offset(short count, const atom* atoms);
/// [main] Sets the attribute named by each "@name" to the atoms that follow it.
VELM_API void attr_args_process(void* target, short count, const atom* atoms);

/// [main] Enters a box in the host's parameter system. The host then calls the class's direct method
/// "parameter_attr_override"(box, object* settings), if it has one.
VELM_API status object_parameter_init_flags(void* target, long kind, long flags);
/// [main] Gives the parameter system one kind of information about a class.
VELM_API status class_parameter_setinfo(velmclass* type, long kind, long count, const atom* atoms);

/// Components from 0 to 1.
struct colour {
    double red, green, blue, alpha;
};

/// [main] One of the named colours "background", "text" and "accent". Another name fails and gives black.
VELM_API status object_parameter_color_get(void* owner, symbol* name, colour* result);
/// [main] Makes a named colour the default of an attribute.
VELM_API status class_parameter_register_default_color(velmclass* type, symbol* attribute, symbol* name);

}  // namespace lumo::velm
