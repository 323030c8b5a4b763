#pragma once

#include "quon/object_base.h"

namespace lumo::quon {

/// [main] Makes the instance's attributes known to the host class, each with its label, style, default and
/// the rest. The host reaches those of every box by name, through the two accessors below.
void register_attributes(velm::velmclass* host_class, const object_base& instance);

/// [any] A name that the box does not have reads as an empty list.
velm::attribute_getter quon_attr_getter;

/// [any] A name that the box does not have is ignored.
velm::attribute_setter quon_attr_setter;

}  // namespace lumo::quon
