#pragma once

#include "velm_api.h"

/// The host methods of a box that do not come from its messages.
namespace lumo::quon {

/// [main] Adds "assist", through which the host reads the ports' descriptions.
void add_assist_method(velm::velmclass* host_class);

/// [main] Adds "getvalueof", "setvalueof" and "preset", through which the host stores and recalls the
/// attribute "value".
void add_value_methods(velm::velmclass* host_class);

}  // namespace lumo::quon
