#pragma once

#include <string>

#include "kernel/values.h"

namespace standin {

/// [main] Registers the classes that plug-ins use by name, once in a process.
void registerHostClasses();

/// [main] The object that is bound to "velm".
Owned<> makeApplication(bool isLibrary);

/// [main] The object that is bound to "#P". Inside the DAW it has a device, unless that class has no name.
Owned<> makePatcher(bool inDaw, const std::string& deviceClass);

}  // namespace standin
