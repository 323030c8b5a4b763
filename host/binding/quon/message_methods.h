#pragma once

#include "quon/object_base.h"

namespace lumo::quon {

/// [main] Gives the host class a method for each of the instance's messages. A class with "float" and no
/// "int" takes integers through "float", and a user-interface class always answers "notify".
void add_message_methods(velm::velmclass* host_class, const object_base& instance);

}  // namespace lumo::quon
